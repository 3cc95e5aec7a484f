// The profile panel as the level scenes build it: the name field's checks, the gender buttons and
// their markers, when submit may be pressed, the stored record, and the panel closing itself once
// a profile is stored.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/profile_panel.h"
#include "content/ui_kit.h"
#include "flow/ui_tap.h"
#include "framework/events.h"
#include "platform/core/game_object.h"
#include "platform/random/date_time.h"
#include "platform/store/persistent_store.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "social/gender_selection.h"
#include "social/gender_selection_button.h"
#include "social/user_data.h"
#include "social/user_data_submit_button.h"
#include "social/username_selection.h"
#include "support/engine_fixture.h"
#include "ui/do_scale.h"

namespace {

class ProfileTest : public mztest::EngineTest {
  protected:
    void SetUp() override {
        MzUsernameSelection::ClearSelection();
        MzGenderSelection::ClearSelection();
    }
    void TearDown() override {
        MzUsernameSelection::ClearSelection();
        MzGenderSelection::ClearSelection();
    }

    void Build() {
        harness.LoadScene("Profile", [this](engine::Scene& s) {
            panel = &content::BuildProfilePanel(content::ui::Canvas(s, "UI"));
            // Shared: the scene (and its last disable) outlives the fixture's own members.
            panel->onPanelEnable.Add(this, "enabled",
                                     [log = shownLog] { log->push_back("enable"); });
            panel->onPanelDisable.Add(this, "disabled",
                                      [log = shownLog] { log->push_back("disable"); });
        });
        harness.Frames(40);  // the card has scaled in
    }
    engine::GameObject& Find(const char* name) { return *harness.ActiveScene().Find(name); }
    MzUsernameSelection& Name() {
        return *Find("UsernameField").GetComponent<MzUsernameSelection>();
    }
    // The message label (the label's text sits on its child).
    engine::Text& Info() { return *Find("Info").FindChild("Text")->GetComponent<engine::Text>(); }
    bool SubmitPressable() {
        return Find("SubmitButton").GetComponent<engine::Button>()->Interactable();
    }
    void Press(const char* button) { mztest::TapObject(harness, Find(button)); }

    MzUserData* panel = nullptr;
    std::shared_ptr<std::vector<std::string>> shownLog =
        std::make_shared<std::vector<std::string>>();
    std::vector<std::string>& shown = *shownLog;
};

TEST_F(ProfileTest, EverythingWrongWithANameIsToldAtOnceAndOnlyValidNamesAreKept) {
    Build();
    struct Case {
        const char* name;
        const char* message;  // nullptr: accepted, message hidden
        const char* kept;
    };
    const Case cases[] = {
        {"Mia", nullptr, "Mia"},
        {"Mia1", "Username must only contain letters.", "Mia"},
        {"", "Username can't be empty.", "Mia"},
        {" ", "Username can't contain spaces and must start with a letter.", "Mia"},
        {"Mia Lee", "Username can't contain spaces.", "Mia"},
        {"1Mia", "Username must start with a letter and must only contain letters.", "Mia"},
        {"1 Mia!",
         "Username can't contain spaces, must start with a letter and must only contain letters.",
         "Mia"},
        {"Jos\xc3\xa9", "Username must only contain letters.", "Mia"},
        {"Zoe", nullptr, "Zoe"},
    };
    int checks = 0;
    struct Counter : Mazlo::Tools::Events::IMzEventListener<MzUserDataEvent> {
        int* n;
        void OnMzEvent(MzUserDataEvent e) override {
            if (e.Event == MzUserDataEvents::CheckSubmitButtonInteraction) ++*n;
        }
    } counter;
    counter.n = &checks;
    Mazlo::Tools::Events::MzEventManager::AddListener<MzUserDataEvent>(&counter);
    for (const auto& c : cases) {
        const int before = checks;
        Name().SetUsername(c.name);
        EXPECT_EQ(checks, before + 1) << c.name << ": every entry asks for a submit check";
        EXPECT_EQ(MzUsernameSelection::UserName().value_or("<none>"), c.kept) << c.name;
        EXPECT_EQ(Info().GetGameObject().ActiveSelf(), c.message != nullptr) << c.name;
        if (c.message) {
            EXPECT_EQ(Info().GetText(), c.message) << c.name;
        }
    }
    Mazlo::Tools::Events::MzEventManager::RemoveListener<MzUserDataEvent>(&counter);
}

TEST_F(ProfileTest, TypingIntoTheFieldChecksEveryChange) {
    Build();
    Press("UsernameField");
    harness.Text("Mi");
    harness.Text("a", 1);
    harness.Text("1", 2);
    harness.Frames(5);
    EXPECT_EQ(MzUsernameSelection::UserName().value_or(""), "Mia");
    EXPECT_EQ(Info().GetText(), "Username must only contain letters.");
    harness.Key(engine::Key::Backspace);
    harness.Frames(2);
    EXPECT_FALSE(Info().GetGameObject().ActiveSelf());
    EXPECT_EQ(Find("UsernameField").GetComponent<engine::InputField>()->GetText(), "Mia");
}

TEST_F(ProfileTest, ANameTypedPastSixteenLettersIsCutAndSaysSo) {
    Build();
    Press("UsernameField");
    harness.Text("Maximilianaugusta");  // 17 letters
    harness.Frames(3);
    EXPECT_EQ(MzUsernameSelection::UserName().value_or(""), "Maximilianaugust");
    EXPECT_TRUE(Info().GetGameObject().ActiveSelf());
    EXPECT_EQ(Info().GetText(), "Cut to 16 letters.");
    // A wrong character typed meanwhile is told too; backing off below the limit drops the note.
    harness.Key(engine::Key::Backspace);
    harness.Frames(2);
    EXPECT_FALSE(Info().GetGameObject().ActiveSelf());
    harness.Text("1z", 1);
    harness.Frames(3);
    EXPECT_EQ(Info().GetText(), "Username must only contain letters. Cut to 16 letters.");
}

TEST_F(ProfileTest, SubmitIsPressableExactlyWithANameAndAGenderInEitherOrder) {
    for (bool nameFirst : {true, false}) {
        MzUsernameSelection::ClearSelection();
        MzGenderSelection::ClearSelection();
        Build();
        EXPECT_FALSE(SubmitPressable()) << "greyed out as the scene builds it";
        if (nameFirst) {
            Name().SetUsername("Mia");
            EXPECT_FALSE(SubmitPressable());
            Press("FemaleButton");
        } else {
            Press("FemaleButton");
            EXPECT_FALSE(SubmitPressable());
            Name().SetUsername("Mia");
        }
        EXPECT_TRUE(SubmitPressable()) << (nameFirst ? "name first" : "gender first");
        EXPECT_TRUE(Find("FemaleButtonSelected").ActiveSelf());
        EXPECT_FALSE(Find("MaleButtonSelected").ActiveSelf());
        // A refused name keeps the last valid one: still pressable.
        Name().SetUsername("Mia1");
        EXPECT_TRUE(SubmitPressable());
    }
    Press("MaleButton");
    EXPECT_TRUE(Find("MaleButtonSelected").ActiveSelf());
    EXPECT_FALSE(Find("FemaleButtonSelected").ActiveSelf());
    // A gender button set to None clears both markers and greys submit out.
    Find("MaleButton").GetComponent<MzGenderSelectionButton>()->selectGender = Gender::None;
    Press("MaleButton");
    EXPECT_EQ(MzGenderSelection::SelectedGender(), Gender::None);
    EXPECT_FALSE(Find("MaleButtonSelected").ActiveSelf());
    EXPECT_FALSE(Find("FemaleButtonSelected").ActiveSelf());
    EXPECT_FALSE(SubmitPressable());
}

TEST_F(ProfileTest, SubmitStoresTheRecordInItsCompactFormAndThePanelCloses) {
    Build();
    Name().SetUsername("Mia");
    Press("FemaleButton");
    const auto before = engine::DateTime::NowTicks();
    Press("SubmitButton");
    const auto after = engine::DateTime::NowTicks();
    const std::string stored = engine::PersistentStore::Get().GetString("MzUserData");
    const std::string prefix = R"({"Name":"Mia","Gender":2,"TimeCreated":)";
    ASSERT_EQ(stored.substr(0, prefix.size()), prefix) << stored;
    ASSERT_EQ(stored.back(), '}');
    const auto ticks = std::stoll(stored.substr(prefix.size(), stored.size() - prefix.size() - 1));
    EXPECT_GE(ticks, before);
    EXPECT_LE(ticks, after);
    const auto read = MzUserData::GetUserData();
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, MzUserDataStr("Mia", Gender::Female, ticks));

    harness.Frames(30);  // the scale-out
    EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
    EXPECT_EQ(shown, (std::vector<std::string>{"enable", "disable"}));
}

TEST_F(ProfileTest, WithAProfileStoredThePanelClosesItselfWhenShown) {
    engine::PersistentStore::Get().SetString("MzUserData",
                                             R"({"Name":"Zoe","Gender":1,"TimeCreated":5})");
    Build();
    EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
    EXPECT_EQ(shown, (std::vector<std::string>{"enable", "disable"}));
    // Without a scale-out it closes within the showing itself.
    shown.clear();
    panel->mzDoScale = nullptr;
    panel->EnablePanel();
    EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
    EXPECT_EQ(shown, (std::vector<std::string>{"enable", "disable"}));
}

TEST_F(ProfileTest, NothingIsStoredWithoutANameOrAGenderAndAnUnreadableProfileIsNone) {
    Build();
    MzUIButtonEvent::Trigger(Find("SubmitButton").GetComponent<MzUserDataSubmitButton>());
    EXPECT_TRUE(harness.Log().ContainsError("Username Must Not Be Empty"));
    EXPECT_FALSE(engine::PersistentStore::Get().HasKey("MzUserData"));
    EXPECT_FALSE(MzUserData::GetUserData().has_value());

    engine::PersistentStore::Get().SetString("MzUserData", "{not json");
    EXPECT_FALSE(MzUserData::GetUserData().has_value());
    EXPECT_TRUE(harness.Log().ContainsError("The stored profile is not readable"));
}

}  // namespace
