#include "content/tictactoe/match_scene.h"

#include <string>

#include "content/common/mesh_parts.h"
#include "content/effects/ball_trail.h"
#include "content/effects/pop_in.h"
#include "content/effects/reveal_on_play.h"
#include "content/tictactoe/kicker_template.h"
#include "content/tictactoe/slow_motion_countdown.h"
#include "content/tictactoe/turn_result_text.h"
#include "content/tictactoe/winning_tiles_pulse.h"
#include "content/ui_kit.h"
#include "flow/global_time_manager.h"
#include "modes/tictactoe/ai.h"
#include "modes/tictactoe/ball.h"
#include "modes/tictactoe/board_manager.h"
#include "modes/tictactoe/constants.h"
#include "modes/tictactoe/kick_trigger.h"
#include "modes/tictactoe/line_manager.h"
#include "modes/tictactoe/mat_switcher.h"
#include "modes/tictactoe/match_manager.h"
#include "modes/tictactoe/opponent.h"
#include "modes/tictactoe/player.h"
#include "modes/tictactoe/player_helper_text.h"
#include "modes/tictactoe/sound_cues.h"
#include "modes/tictactoe/symbol_holder.h"
#include "modes/tictactoe/target.h"
#include "modes/tictactoe/text_switcher.h"
#include "modes/tictactoe/tile.h"
#include "modes/tictactoe/tile_selection_handler.h"
#include "platform/anim/animator.h"
#include "platform/audio/clip_synth.h"
#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/directional_light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_burst.h"
#include "platform/render/procedural_textures.h"
#include "platform/render/text_mesh_3d.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprites.h"
#include "platform/ui/text.h"
#include "toolkit/input/click_to_select.h"
#include "toolkit/physics/collider_handler.h"
#include "toolkit/selection/selectable_object.h"
#include "toolkit/selection/selection_material.h"
#include "ui/ui_to_world_pos.h"

namespace content {

namespace {

constexpr float kBoardZ = 4.0f;
constexpr float kTargetZ = 4.9f;
// Tiles of 1.2 on a 1.3 grid leave a gap of 0.1 between neighbouring triggers, so a tap or a ball
// cannot be in two tiles' boxes at the same point.
constexpr float kTileSpacing = 1.3f;
constexpr float kTileSize = 1.2f;
constexpr float kTileDepth = 0.4f;
constexpr float kBoardCentreY = 2.5f;
constexpr float kBallRadius = 0.25f;
constexpr float kKickPointY = 0.35f;

const glm::vec4 kPlayerColour{0.2f, 0.5f, 1.0f, 1.0f};
const glm::vec4 kOpponentColour{1.0f, 0.3f, 0.25f, 1.0f};
// The same sides' colours deep enough for text over the light sky (at least 4.5:1).
const glm::vec4 kPlayerTextColour{0.04f, 0.18f, 0.6f, 1.0f};
const glm::vec4 kOpponentTextColour{0.5f, 0.05f, 0.04f, 1.0f};
const glm::vec4 kDrawTextColour{0.3f, 0.1f, 0.52f, 1.0f};

// Creates the match's objects under the host's world, or as scene roots.
struct Builder {
    engine::Scene& scene;
    engine::GameObject* world;
    engine::GameObject& CreateObject(const std::string& name) const {
        return world ? world->CreateChild(name) : scene.CreateObject(name);
    }
};

// Sets the position relative to the parent and hands the same object back, so that a creation call
// can be wrapped in it.
engine::GameObject& Place(engine::GameObject& go, glm::vec3 at) {
    go.GetTransform().SetLocalPosition(at);
    return go;
}

// The scale is set on the object itself, so it would also stretch children and colliders. Objects
// that carry either at a special size, such as the tiles and the ball, get a ready-sized mesh
// through SetMesh instead.
engine::MeshRenderer& AddMesh(engine::GameObject& go, engine::PrimitiveType shape,
                              const engine::MaterialPtr& material, glm::vec3 scale = glm::vec3(1)) {
    go.GetTransform().SetLocalScale(scale);
    return go.AddComponent<engine::MeshRenderer>(shape, material);
}

template <class C>
C& AddCollider(engine::GameObject& go, bool trigger) {
    // The handler next to the collider needs its pointer, so colliders made here come as a pair
    // with it.
    auto& collider = go.AddComponent<C>();
    collider.isTrigger = trigger;
    go.AddComponent<MzColliderHandler>().collider = &collider;
    return collider;
}

// The board's shapes, each one mesh made once for the run.
struct BoardShapes {
    // Half the grid plus a margin: 1.5 * 1.3 + 0.35 = 2.3, and the top is 2.5 + 2.3 = 4.8.
    // BuildPitch repeats both sums to size the net, so change them together.
    static constexpr float kHalfWidth = 1.5f * kTileSpacing + 0.35f;
    static constexpr float kTop = kBoardCentreY + 1.5f * kTileSpacing + 0.35f;
    // The mesh itself has the ball's diameter of 0.5. The ball object keeps scale 1 and its sphere
    // collider's radius matches the picture.
    engine::MeshPtr ball =
        CombineParts("Ball", {{engine::PrimitiveType::Sphere, {}, glm::vec3(2 * kBallRadius)}});
    engine::MeshPtr panel = CombineParts(
        "Tile Panel",
        {{engine::PrimitiveType::Quad, {}, {kTileSize - 0.05f, kTileSize - 0.05f, 1}}});
    engine::MeshPtr cross = CombineParts(
        "Cross", {{engine::PrimitiveType::Cube, {}, {0.95f, 0.17f, 0.08f}, {0, 0, 45}},
                  {engine::PrimitiveType::Cube, {}, {0.95f, 0.17f, 0.08f}, {0, 0, -45}}});
    engine::MeshPtr ring = CombineParts(
        "Ring", {{engine::PrimitiveType::Torus, {}, {1.05f, 1.6f, 1.05f}, {90, 0, 0}}});
    // Each post is centred at half the height, 2.4, so it stands on the ground. The crossbar is a
    // cylinder laid on its side by the 90 degree turn, and its extra 0.06 carries it over the
    // posts' outer edges.
    engine::MeshPtr frame = CombineParts(
        "Goal Frame",
        {{engine::PrimitiveType::Cylinder, {-kHalfWidth, kTop / 2, 0}, {0.12f, kTop / 2, 0.12f}},
         {engine::PrimitiveType::Cylinder, {kHalfWidth, kTop / 2, 0}, {0.12f, kTop / 2, 0.12f}},
         {engine::PrimitiveType::Cylinder,
          {0, kTop, 0},
          {0.12f, kHalfWidth + 0.06f, 0.12f},
          {0, 0, 90}}});
};

// Made on the first call rather than at program start, then kept; later matches reuse the same
// meshes.
const BoardShapes& Shapes() {
    static const BoardShapes shapes;
    return shapes;
}

void BuildPitch(const Builder& scene) {
    // Textures made in code are made once for the run, not with every level scene.
    static const engine::TexturePtr stripes = engine::ProceduralTextures::GrassStripes();
    auto grass = engine::Material::Create("Grass", glm::vec4(1));
    grass->SetMainTexture(stripes);
    grass->SetMainTextureScale({1, 6});
    auto& pitch = scene.CreateObject("Pitch");
    AddMesh(pitch, engine::PrimitiveType::Plane, grass, {3, 1, 4}).castShadows = false;
    // The pitch plane is only drawn; this box is what the ball rests and bounces on. It is 1 high
    // and centred at -0.5, which puts its top exactly at y = 0.
    auto& ground =
        AddCollider<engine::BoxCollider>(Place(scene.CreateObject("Ground"), {0, -0.5f, 0}), false);
    ground.size = {30, 1, 40};
    ground.friction = 0.8f;
    ground.bounciness = 0.3f;

    // Goal frame around the board, for the look only: the ball never touches it.
    auto white = engine::Material::Create("Posts", {0.97f, 0.97f, 0.97f, 1});
    const float halfWidth = 1.5f * kTileSpacing + 0.35f;
    const float top = kBoardCentreY + 1.5f * kTileSpacing + 0.35f;
    auto& frame = Place(scene.CreateObject("Goal Frame"), {0, 0, kBoardZ + 0.1f});
    auto& frameRenderer =
        frame.AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Cylinder, white);
    // Replaces the primitive named in the constructor, which the renderer needs only to be
    // created. Tiles, symbols and the ball are made the same way.
    frameRenderer.SetMesh(Shapes().frame);
    // A contact shadow of the frame's bounds would darken the whole goal mouth.
    frameRenderer.castShadows = false;
    auto net = engine::Material::Create("Net", {0.1f, 0.12f, 0.14f, 0.55f}, "Transparent");
    // At z 5.6 the net lies behind both the board and the target, as a dark see-through backdrop
    // for the tiles.
    AddMesh(Place(scene.CreateObject("Net"), {0, top / 2, kBoardZ + 1.6f}),
            engine::PrimitiveType::Quad, net, {2 * halfWidth, top, 1})
        .castShadows = false;
}

// Builds one tile with its tap area, highlight, symbols and line point. Row 0 is the top row and
// column 0 the left one: tile 0,0 lies at x -1.3, y 3.8 and tile 2,2 at x 1.3, y 1.2.
TicTacToeTile& BuildTile(engine::GameObject& board, int row, int col,
                         const engine::MaterialPtr& panel, const engine::MaterialPtr& cross,
                         const engine::MaterialPtr& ring) {
    const std::string name = "Tile " + std::to_string(row) + std::to_string(col);
    auto& tileObject =
        Place(board.CreateChild(name),
              {(col - 1) * kTileSpacing, kBoardCentreY + (1 - row) * kTileSpacing, 0});
    tileObject.Tag = "Selectable";
    // A trigger reports contact without blocking, so the ball can fly through the tile to the
    // target behind it.
    auto& trigger = AddCollider<engine::BoxCollider>(tileObject, true);
    trigger.size = {kTileSize, kTileSize, kTileDepth};

    // The tile draws its own face, and its symbols hang right under it: few objects to place.
    auto& faceRenderer =
        tileObject.AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Quad, panel);
    faceRenderer.SetMesh(Shapes().panel);
    faceRenderer.castShadows = false;

    // Selection is a chain of pointers: the selection handler knows the selectable object, that
    // knows this look, and the look knows the renderer of the tile's face.
    auto& look = tileObject.AddComponent<MzSelectionMaterial>();
    look.render = &faceRenderer;
    look.selectionType = MaterialSelectionType::Color;
    look.colorSelectionProperties.baseColor = {1.0f, 0.9f, 0.35f, 0.75f};
    look.colorSelectionProperties.effectEmission = true;
    look.colorSelectionProperties.emissionColor = {0.5f, 0.42f, 0.1f, 1.0f};
    auto& selectable = tileObject.AddComponent<MzSelectableObject>();
    selectable.selectionMaterial = &look;
    tileObject.AddComponent<TicTacToeTileSelectionHandler>().selectableObject = &selectable;

    // The line passes just in front of the symbols.
    auto& linePoint = Place(tileObject.CreateChild("Line Point"), {0, 0, -0.3f});

    auto& symbols = tileObject.AddComponent<TicTacToeSymbolHolder>();
    auto& x = Place(tileObject.CreateChild("X"), {0, 0, -0.08f});
    // Symbols, panels and the net lie flat on the board: no contact shadows to draw.
    auto& crossRenderer = x.AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Cube, cross);
    crossRenderer.SetMesh(Shapes().cross);
    crossRenderer.castShadows = false;
    auto& o = Place(tileObject.CreateChild("O"), {0, 0, -0.08f});
    auto& ringRenderer = o.AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Torus, ring);
    ringRenderer.SetMesh(Shapes().ring);
    ringRenderer.castShadows = false;
    // Each symbol lands with a pop and a burst in its side's colour; the bursts are made with the
    // board, so a landing creates nothing.
    for (auto [symbol, colour] : {std::pair{&x, kPlayerColour}, std::pair{&o, kOpponentColour}}) {
        // The burst hangs on the tile and not on the symbol, because the symbol starts inactive
        // and would keep its children inactive too.
        auto& burstObject = Place(tileObject.CreateChild(symbol->Name + " Burst"), {0, 0, -0.25f});
        burstObject.GetTransform().SetLocalEulerAngles({-90, 0, 0});  // throws towards the camera
        auto& burst = burstObject.AddComponent<engine::ParticleBurst>();
        burst.count = 18;
        burst.lifetime = 0.6f;
        burst.speed = 3.2f;
        burst.spreadAngle = 75;
        burst.startSize = 0.16f;
        burst.endSize = 0.03f;
        burst.startColor = colour;
        burst.endColor = {colour.r, colour.g, colour.b, 0};
        // The second colour is mixed 55 percent towards white: the player's red of 0.2 becomes 0.2
        // * 0.45 + 0.55 = 0.64.
        burst.palette = {colour, glm::mix(colour, glm::vec4(1), 0.55f)};
        burst.castShadows = false;
        auto& pop = symbol->AddComponent<PopIn>();
        pop.burst = &burst;
        pop.duration = 0.32f;
        pop.clip = engine::ClipSynth::Pop();
    }
    // An empty tile shows neither symbol. They are switched off only after their renderers and pop
    // effects are attached.
    x.SetActive(false);
    o.SetActive(false);
    symbols.playerSymbol = &x;
    symbols.enemySymbol = &o;

    auto& tile = tileObject.AddComponent<TicTacToeTile>();
    // Zero-based row and column, the same pair that gives the tile its place in the board and in
    // the match's tile array.
    tile.Cell = ::Cell(row, col);
    tile.lineTransform = &linePoint.GetTransform();
    return tile;
}

// Makes the box at a side's kicking spot; the caller must still set its character. The box reaches
// from z -4.9 to -3.5 and from y -0.15 to 0.85, so a ball waiting at y 0.385, z -4.5 is already
// inside it.
TicTacToeKickTrigger& BuildKickTrigger(const Builder& scene, const char* name, float x) {
    auto& go = Place(scene.CreateObject(name), {x, kKickPointY, -4.2f});
    auto& box = AddCollider<engine::BoxCollider>(go, true);
    box.size = {1.4f, 1.0f, 1.4f};
    auto& trigger = go.AddComponent<TicTacToeKickTrigger>();
    trigger.targetTransform = &go.GetTransform();
    return trigger;
}

}  // namespace

TicTacToeTile* TicTacToeMatch::Tile(int row, int column) const {
    if (row < 0 || row > 2 || column < 0 || column > 2) return nullptr;
    return tiles[static_cast<std::size_t>(row) * 3 + static_cast<std::size_t>(column)].Get();
}

TicTacToeMatch BuildTicTacToeMatch(engine::Scene& targetScene, const TicTacToeSetup& setup,
                                   const TicTacToeHost& host) {
    TicTacToeMatch built;
    const Builder scene{targetScene, host.world};
    BuildPitch(scene);

    // The view from behind the kickers onto the board; taps are cast from it.
    engine::Camera* camera = host.camera;
    if (!camera) {
        auto& cameraObject = scene.CreateObject("Main Camera");
        cameraObject.Tag = "MainCamera";
        camera = &cameraObject.AddComponent<engine::Camera>();
        auto& sun = scene.CreateObject("Sun");
        sun.GetTransform().SetLocalEulerAngles({50, 30, 0});
        sun.AddComponent<engine::DirectionalLight>();
    }
    camera->GetTransform().SetPosition({0, 6.2f, -15.5f});
    camera->GetTransform().LookAt({0, 1.7f, 2.0f});
    camera->fieldOfView = 40.0f;
    built.camera = camera;
    built.clickToSelect = &camera->GetGameObject().AddComponent<MzClickToSelect>();

    if (host.buildTimeManager) scene.CreateObject("Time").AddComponent<MzGlobalTimeManager>();

    // The board.
    auto panel = engine::Material::Create("Tile", {1, 1, 1, 0.35f}, "Transparent");
    auto cross = engine::Material::Create("Player Symbol", kPlayerColour);
    auto ring = engine::Material::Create("Opponent Symbol", kOpponentColour);
    auto& boardObject = Place(scene.CreateObject("Board"), {0, 0, kBoardZ});
    built.board = &boardObject.AddComponent<TicTacToeBoardManager>();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            built.tiles[static_cast<std::size_t>(r) * 3 + static_cast<std::size_t>(c)] =
                &BuildTile(boardObject, r, c, panel, cross, ring);

    // The target slides behind the board, just beyond the tile it is set on.
    auto& targetObject = Place(scene.CreateObject("Target"), {0, kBoardCentreY, kTargetZ});
    AddCollider<engine::BoxCollider>(targetObject, true).size = glm::vec3(0.6f);
    AddMesh(targetObject, engine::PrimitiveType::Cube,
            engine::Material::Create("Target", {1, 0, 1, 1}), glm::vec3(1));
    built.target = &targetObject.AddComponent<TicTacToeTarget>();

    // The ball.
    static const engine::TexturePtr panels = engine::ProceduralTextures::BallPattern();
    auto leather = engine::Material::Create("Ball", glm::vec4(1));
    leather->SetMainTexture(panels);
    auto& ballObject = scene.CreateObject("Ball");
    ballObject.Tag = std::string(TicTacToeConstants::Tags::Football);
    ballObject.GetTransform().SetLocalPosition({1.24f, 0.385f, -4.5f});
    ballObject.AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Sphere, leather)
        .SetMesh(Shapes().ball);
    auto& sphere = ballObject.AddComponent<engine::SphereCollider>();
    sphere.radius = kBallRadius;
    sphere.bounciness = 0.4f;
    sphere.friction = 0.6f;
    auto& body = ballObject.AddComponent<engine::Rigidbody>();
    body.mass = 0.45f;
    body.angularDrag = 0.8f;
    body.collisionDetectionMode = engine::CollisionDetectionMode::Discrete;
    auto& ball = ballObject.AddComponent<TicTacToeBall>();
    ball.rb = &body;
    built.ball = &ball;
    // A short white streak behind the kicked ball; the ribbon hangs on its own object so the
    // ball's spin does not turn it.
    auto& trailObject = scene.CreateObject("Ball Trail");
    auto& ribbon = trailObject.AddComponent<engine::LineRenderer>();
    ribbon.startWidth = kBallRadius * 1.2f;
    ribbon.endWidth = 0.0f;
    ribbon.startColor = {1, 1, 1, 0.5f};
    ribbon.endColor = {1, 1, 1, 0};
    ribbon.castShadows = false;
    ribbon.SetSharedMaterial(engine::Material::Create("Trail", glm::vec4(1), "Unlit"));
    auto& trail = ballObject.AddComponent<BallTrail>();
    trail.line = &ribbon;

    // The kickers stand just behind and beside their ball positions.
    auto& playerObject = Place(scene.CreateObject("Player"), {1.78f, 0, -4.95f});
    auto& player = playerObject.AddComponent<TicTacToePlayer>();
    KickerLook playerLook;
    playerLook.leftFooted = true;
    player.animator = &BuildKicker(playerObject, playerLook);
    built.player = &player;
    auto& opponentObject = Place(scene.CreateObject("Opponent"), {-1.78f, 0, -4.95f});
    auto& opponent = opponentObject.AddComponent<TicTacToeOpponent>();
    opponent.animator = &BuildKicker(
        opponentObject,
        KickerLook{{0.9f, 0.22f, 0.2f, 1}, {0.1f, 0.1f, 0.12f, 1}, {0.78f, 0.58f, 0.42f, 1}});
    built.opponent = &opponent;

    auto& playerTrigger = BuildKickTrigger(scene, "Player Kick Trigger", 1.24f);
    playerTrigger.character = &player;
    auto& opponentTrigger = BuildKickTrigger(scene, "Opponent Kick Trigger", -1.24f);
    opponentTrigger.character = &opponent;
    built.playerKickTrigger = &playerTrigger;
    built.opponentKickTrigger = &opponentTrigger;

    // The match manager and the AI it asks.
    auto& matchObject = scene.CreateObject("Match");
    auto& ai = matchObject.AddComponent<TicTacToeAI>();
    auto& match = matchObject.AddComponent<TicTacToeMatchManager>();
    match.playerKickTrigger = &playerTrigger;
    match.opponentKickTrigger = &opponentTrigger;
    match.target = built.target;
    match.playerBallPos = {1.24f, 0.385f, -4.5f};
    match.opponentBallPos = {-1.24f, 0.385f, -4.5f};
    match.OverrideAvailable = setup.overrideAvailable;
    match.RandomTurn = setup.randomTurn;
    match.FirstTurn = setup.firstTurn;
    match.TicTacToeAI = &ai;
    built.match = &match;
    built.ai = &ai;

    auto& cues = matchObject.AddComponent<TicTacToeSoundCues>();
    cues.ball = &ball;
    cues.kickClip = engine::ClipSynth::Kick();
    cues.bounceClip = engine::ClipSynth::Bounce();

    // Whose turn it is: the texts above the board and the marker bar under them.
    auto& turnObject = Place(scene.CreateObject("Turn"), {0, kBoardCentreY + 2.85f, kBoardZ});
    auto& marker = Place(turnObject.CreateChild("Marker"), {0, -0.75f, 0});
    auto& markerRenderer = AddMesh(
        marker, engine::PrimitiveType::Cube,
        engine::Material::Create("Marker Frame", {0.95f, 0.95f, 0.95f, 1}), {4.2f, 0.14f, 0.08f});
    markerRenderer.castShadows = false;
    markerRenderer.SetSharedMaterials({markerRenderer.SharedMaterial(),
                                       engine::Material::Create("Marker Player", kPlayerColour)});
    auto& switcher = marker.AddComponent<TicTacMatSwitcher>();
    switcher.player = engine::Material::Create("Turn Player", kPlayerColour);
    switcher.opponent = engine::Material::Create("Turn Opponent", kOpponentColour);
    auto& texts = turnObject.AddComponent<TicTacTextSwitcher>();
    auto& yours =
        turnObject.CreateChild("Player Turn").AddComponent<engine::TextMesh3D>("Your turn");
    yours.color = kPlayerTextColour;
    yours.castShadows = false;
    auto& theirs =
        turnObject.CreateChild("Opponent Turn").AddComponent<engine::TextMesh3D>("Opponent's turn");
    theirs.color = kOpponentTextColour;
    theirs.castShadows = false;
    texts.playerTxt = &yours;
    texts.opponentTxt = &theirs;
    built.playerTurnText = &yours.GetGameObject();
    built.opponentTurnText = &theirs.GetGameObject();
    // After the last kick the board tells the result instead of a next turn.
    auto& result = turnObject.CreateChild("Result").AddComponent<engine::TextMesh3D>("You win!");
    result.castShadows = false;
    auto& turnResult = turnObject.AddComponent<TurnResultText>();
    turnResult.switcher = &texts;
    turnResult.playerTxt = &yours;
    turnResult.opponentTxt = &theirs;
    turnResult.resultTxt = &result;
    turnResult.winColor = kPlayerTextColour;
    turnResult.loseColor = kOpponentTextColour;
    turnResult.drawColor = kDrawTextColour;
    built.turnResult = &turnResult;
    // Out of sight under the home screen; it pops in when play begins.
    turnObject.AddComponent<RevealOnPlay>();

    // The winning line.
    auto& lineObject = scene.CreateObject("Winning Line");
    auto& lineRenderer = lineObject.AddComponent<engine::LineRenderer>();
    lineRenderer.startWidth = lineRenderer.endWidth = 0.2f;
    lineRenderer.SetSharedMaterial(engine::Material::Create("Line", glm::vec4(1), "Unlit"));
    auto& line = lineObject.AddComponent<TicTacToeLineManager>();
    line.lineRenderer = &lineRenderer;
    line.playerMat = engine::Material::Create("Line Player", kPlayerColour, "Unlit");
    line.opponentMat = engine::Material::Create("Line Opponent", kOpponentColour, "Unlit");
    built.line = &line;
    lineObject.AddComponent<WinningTilesPulse>().line = &line;

    // The hint that tells a new player what to do.
    if (host.ui) {
        auto& hintObject = host.ui->CreateChild("Hint");
        auto& rect = hintObject.UseTransform<engine::RectTransform>();
        rect.Set({0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, {0, -260}, {940, 200});
        auto& text = hintObject.AddComponent<engine::Text>("Tap a tile to kick the ball there!");
        text.fontSize = 64;
        text.bold = true;
        text.color = {1, 1, 1, 1};
        hintObject.SetActive(false);
        auto& helper =
            host.ui->CreateChild("Hint Helper").AddComponent<TicTacToePlayerHelperText>();
        helper.playerHelperText = &text;
        built.hint = &hintObject;

        // The decision clock, pinned over the player's ball while the game waits in slow motion.
        auto& clockObject = host.ui->CreateChild("Decision Clock");
        clockObject.UseTransform<engine::RectTransform>().SetSizeDelta({200, 200});
        auto& pin = clockObject.AddComponent<MzUiToWorldPos>();
        pin.placementPosition = &playerTrigger.GetTransform();
        pin.offset = {0, 1.9f, 0};
        auto disc = [&](const std::string& name, float size,
                        const glm::vec4& colour) -> engine::Image& {
            auto& go =
                ui::Rect(clockObject, name, {0.5f, 0.5f}, {0, 0}, {size, size}).GetGameObject();
            auto& image = go.AddComponent<engine::Image>();
            image.sprite = engine::Sprites::Circle();
            image.color = colour;
            image.raycastTarget = false;
            return image;
        };
        disc("Rim", 200, {0.02f, 0.06f, 0.2f, 0.55f});
        engine::Image& fill = disc("Time Left", 180, kPlayerColour);
        fill.type = engine::ImageType::Filled;
        fill.fillMethod = engine::FillMethod::Radial360;
        fill.fillOrigin = engine::FillOrigin::Top;
        fill.fillClockwise = false;
        disc("Face", 128, {0.02f, 0.06f, 0.2f, 0.85f});
        ui::LabelStyle numberStyle;
        numberStyle.size = 96;
        numberStyle.shadow = {0, 0};
        engine::Text& number =
            ui::Label(clockObject, "Seconds", {0.5f, 0.5f}, {0, 0}, {128, 128}, "3", numberStyle);
        auto& clock =
            host.ui->CreateChild("Decision Clock Timer").AddComponent<SlowMotionCountdown>();
        clock.view = &clockObject;
        clock.fill = &fill;
        clock.seconds = &number;
        clock.player = &player;
        clock.tickClip = engine::ClipSynth::Tick();
        built.countdown = &clock;
        turnResult.countdown = &clock;
    }
    return built;
}

}  // namespace content
