#include "content/profile_panel.h"

#include "content/modal_card.h"
#include "content/ui_kit.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/sprites.h"
#include "platform/ui/text.h"
#include "social/gender_selection.h"
#include "social/gender_selection_button.h"
#include "social/user_data.h"
#include "social/user_data_submit_button.h"
#include "social/username_selection.h"
#include "ui/do_scale.h"

namespace content {

namespace P = ui::Palette;

namespace {

constexpr glm::vec4 kPink{0.96f, 0.38f, 0.66f, 1};
constexpr glm::vec4 kField{0.93f, 0.95f, 0.98f, 1};
constexpr float kGenderY = -125;
constexpr glm::vec4 kErrorRed{0.72f, 0.1f, 0.1f, 1};

engine::InputField& NameField(engine::GameObject& card, MzUsernameSelection*& selection) {
    auto& fieldObject =
        ui::Rect(card, "UsernameField", {0.5f, 0.5f}, {0, 215}, {760, 150}).GetGameObject();
    ui::Card(fieldObject, kField, 1.2f);
    auto& frame = ui::Stretched(fieldObject, "Frame").GetGameObject().AddComponent<engine::Image>();
    frame.SetSprite(engine::Sprites::RoundedFrame(), engine::Sprites::PanelBorder());
    frame.borderScale = 1.2f;
    frame.color = {0.75f, 0.8f, 0.9f, 1};
    frame.raycastTarget = false;
    auto& field = fieldObject.AddComponent<engine::InputField>();
    field.characterLimit = 16;

    ui::LabelStyle textStyle;
    textStyle.size = 70;
    textStyle.color = P::Ink;
    textStyle.shadow = {0, 0};
    textStyle.alignment = engine::TextAnchor::MiddleLeft;
    engine::Text& text =
        ui::Label(ui::Stretched(fieldObject, "Text", 40).GetGameObject(), "", textStyle);
    text.bestFit = false;
    field.textComponent = &text;
    ui::LabelStyle hintStyle = textStyle;
    hintStyle.color = {0.6f, 0.64f, 0.72f, 1};
    hintStyle.bold = false;
    field.placeholder = &ui::Label(ui::Stretched(fieldObject, "Placeholder", 40).GetGameObject(),
                                   "Your name", hintStyle);

    selection = &fieldObject.AddComponent<MzUsernameSelection>();
    field.onValueChanged.Add(
        selection, "check name",
        [s = engine::Ref<MzUsernameSelection>(*selection)](const std::string& t) {
            if (s) s->SetUsername(t);
        });
    field.onTextCut.Add(selection, "name cut",
                        [s = engine::Ref<MzUsernameSelection>(*selection)](int limit) {
                            if (s) s->NameCut(limit);
                        });
    return field;
}

// A tall button with the gender's icon and caption, and the gold frame that marks it chosen.
engine::GameObject& GenderButton(engine::GameObject& card, const std::string& name, float x,
                                 const glm::vec4& color, const engine::TexturePtr& icon,
                                 const std::string& caption, Gender gender) {
    ui::ButtonStyle style;
    style.color = color;
    style.captionSize = 1;
    style.depth = 16;
    auto& button = ui::AddButton<MzGenderSelectionButton>(card, name, {0.5f, 0.5f}, {x, kGenderY},
                                                          {330, 280}, "", style);
    button.selectGender = gender;
    engine::GameObject& face = *button.GetGameObject().FindChild("Face");
    // The symbol on a white disc, so it reads on a face of its own colour.
    auto& disc = ui::Rect(face, "Disc", {0.5f, 0.5f}, {0, 30}, {150, 150}).GetGameObject();
    auto& discImage = disc.AddComponent<engine::Image>();
    discImage.sprite = engine::Sprites::Circle();
    discImage.raycastTarget = false;
    ui::Icon(ui::Rect(disc, "Icon", {0.5f, 0.5f}, {0, 0}, {110, 110}).GetGameObject(), icon);
    ui::LabelStyle captionStyle;
    captionStyle.size = 54;
    captionStyle.shadow = {0, -4};
    ui::Label(face, "Caption", {0.5f, 0.5f}, {0, -85}, {300, 70}, caption, captionStyle);

    auto& marker =
        ui::Rect(card, name + "Selected", {0.5f, 0.5f}, {x, kGenderY}, {380, 330}).GetGameObject();
    auto& frame = marker.AddComponent<engine::Image>();
    frame.SetSprite(engine::Sprites::RoundedFrame(), engine::Sprites::PanelBorder());
    frame.borderScale = 2.2f;
    frame.color = P::Gold;
    frame.raycastTarget = false;
    marker.SetActive(false);
    return marker;
}

}  // namespace

MzUserData& BuildProfilePanel(engine::GameObject& canvas) {
    ModalCardStyle cardStyle;
    cardStyle.cardSize = {900, 1180};
    cardStyle.cardOffset = {0, -20};
    cardStyle.ribbonWidth = 980;
    cardStyle.ribbonColor = P::Blue;
    const ModalCard modal = BuildModalCard(canvas, "ProfilePanel", "YOUR PROFILE", cardStyle);
    auto& panel = *modal.panel;
    auto& card = *modal.card;
    auto& scale = *modal.scale;

    ui::LabelStyle promptStyle;
    promptStyle.size = 50;
    promptStyle.color = P::Ink;
    promptStyle.shadow = {0, 0};
    promptStyle.bold = false;
    ui::Label(card, "Prompt", {0.5f, 0.5f}, {0, 350}, {780, 80}, "Pick a name for the ranking",
              promptStyle);

    MzUsernameSelection* selection = nullptr;
    NameField(card, selection);
    // Everything wrong with the name, on up to two lines, in a red dark enough to read on white.
    ui::LabelStyle infoStyle;
    infoStyle.size = 40;
    infoStyle.color = kErrorRed;
    infoStyle.shadow = {0, 0};
    infoStyle.bold = false;
    engine::Text& info = ui::Label(card, "Info", {0.5f, 0.5f}, {0, 88}, {800, 100}, "", infoStyle);
    info.minFontSize = 36;
    selection->infoText = &info;
    info.GetGameObject().SetActive(false);

    auto& genders = panel.AddComponent<MzGenderSelection>();
    genders.maleSelection = &GenderButton(card, "MaleButton", -185, P::Blue,
                                          engine::Sprites::MaleIcon(), "MALE", Gender::Male);
    genders.femaleSelection = &GenderButton(
        card, "FemaleButton", 185, kPink, engine::Sprites::FemaleIcon(), "FEMALE", Gender::Female);

    ui::ButtonStyle submitStyle;
    submitStyle.color = P::Green;
    submitStyle.captionSize = 84;
    submitStyle.depth = 18;
    auto& submit = ui::AddButton<MzUserDataSubmitButton>(
        card, "SubmitButton", {0.5f, 0.5f}, {0, -420}, {620, 180}, "LET'S PLAY", submitStyle);
    // Greyed out until a valid name and a gender are chosen.
    submit.GetGameObject().GetComponent<engine::Button>()->SetInteractable(false);

    auto& profile = panel.AddComponent<MzUserData>();
    profile.submitButton = &submit;
    profile.mzDoScale = &scale;
    ScaleInOnEnable(profile, scale);
    return profile;
}

}  // namespace content
