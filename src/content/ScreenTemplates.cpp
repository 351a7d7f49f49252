/*
 * Builds the user interface in code: the splash, the HUD over the match and the menu screens, all
 * under one UI object. BuildScreens calls the Build functions in order; they lay out boxes, panels
 * and labels through UiKit, then give the pieces to the screen components as raw pointers. A
 * screen's component sits on a holder and its picture on a Root child, so the component's object
 * stays active while the picture is hidden. The builders share the markers' keep-out list, the
 * keyboard's default buttons and the duel clock. Placements for a window on its side are filed
 * with the canvas's layout.
 */
#include "content/ScreenTemplates.h"

#include <string>

#include "content/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/replay/ReplayOffer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/PlayerProfile.h"
#include "ui/FirstMatchHint.h"
#include "ui/KeyboardSteering.h"
#include "ui/KeyboardSubmit.h"
#include "ui/MatchOverlay.h"
#include "ui/OrientationLayout.h"
#include "ui/PopupObject.h"
#include "ui/SafeAreaFitter.h"
#include "ui/SplashScreenBlocker.h"
#include "ui/buttons/DisableHighlightAfterRollUp.h"
#include "ui/buttons/PressFeedback.h"
#include "ui/buttons/StateButton.h"
#include "ui/indicators/Indicator.h"
#include "ui/indicators/IndicatorParts.h"
#include "ui/indicators/IndicatorSystem.h"
#include "ui/leaderboards/LeaderboardItem.h"
#include "ui/leaderboards/LeaderboardUI.h"
#include "ui/screens/BattleScreen.h"
#include "ui/screens/InGameScreen.h"
#include "ui/screens/LobbyScreen.h"
#include "ui/screens/PauseWindow.h"
#include "ui/screens/WinScreen.h"
#include "ui/stats/StatsTracker.h"
#include "ui/texts/CounterTexts.h"
#include "ui/texts/GainCounterText.h"
#include "utility/StringCache.h"

namespace Content {
namespace {

using Platform::Button;
using Platform::Color;
using Platform::GameObject;
using Platform::RectTransform;
using Platform::TextAnchor;
using Platform::Vector2;
using namespace UiKit;

// Anchors as fractions of the parent, y upwards. Positions count from the anchor, so a box hung
// from the top has a negative y and one standing on the bottom a positive one.
constexpr Vector2 kTop{0.5f, 1.f};
constexpr Vector2 kBottom{0.5f, 0.f};
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kTopLeft{0.f, 1.f};
constexpr Vector2 kTopRight{1.f, 1.f};

GameObject& ScreenChild(GameObject& parent, const char* name) {
  return parent.scene().CreateGameObject(name, &parent.transform());
}

using Layout = UI::OrientationLayout;

// Turns a canvas with the window (see OrientationLayout).
Layout& Orient(Platform::Canvas& canvas) {
  // The layout has to sit on the canvas's own object, where LayoutOf finds it by walking up from a
  // widget.
  auto& layout = canvas.gameObject().AddComponent<Layout>();
  layout._canvas = &canvas;
  return layout;
}

// A canvas with a safe-area frame inside it; screens go into the frame.
GameObject& MakeCanvas(GameObject& root, const char* name, int order) {
  GameObject& go = ScreenChild(root, name);
  auto& canvas = go.AddComponent<Platform::Canvas>();
  canvas.SetSortingOrder(order);
  // Before anything is built inside: the builders file their sideways placements through LayoutOf,
  // which needs the layout to be there.
  Orient(canvas);
  RectTransform& safe = Fill(go, "SafeArea");
  safe.gameObject().AddComponent<UI::SafeAreaFitter>()._rect = &safe;
  return safe.gameObject();
}

// Finds the nearest layout, starting with the object itself. The object must lie in a canvas that
// went through Orient, since the walk counts on meeting a layout on its way up.
Layout& LayoutOf(GameObject& inCanvas) {
  Platform::Transform* t = &inCanvas.transform();
  while (!t->gameObject().GetComponent<Layout>()) t = t->parent();
  return *t->gameObject().GetComponent<Layout>();
}

// A frame over the whole parent upright, over one half of it on its side.
GameObject& Column(GameObject& parent, const char* name, float fromX, float toX, Vector2 landscapeShift = {0.f, 0.f}) {
  // Fill gives the upright placement. The one added below is for the window on its side: full
  // height, from `fromX` to `toX` of the parent's width, so 0 to 0.5 is the left half.
  RectTransform& rect = Fill(parent, name);
  Layout::Placement side;
  side.anchorMin = {fromX, 0.f};
  side.anchorMax = {toX, 1.f};
  side.position = landscapeShift;
  LayoutOf(parent).Add(rect, side);
  return rect.gameObject();
}

// A screen's root: fills the safe area, hidden unless asked.
GameObject& ScreenRoot(GameObject& parent, const char* name, bool visible) {
  GameObject& go = Fill(parent, name).gameObject();
  go.SetActive(visible);
  return go;
}

// A dimmed full-screen backdrop that also keeps presses off the game.
void Backdrop(GameObject& root) {
  // The negative inset pushes the shade 400 units past the safe area on each side, so the strips
  // outside the safe area darken too.
  RectTransform& shade = Fill(root, "Backdrop", -400.f);
  Panel(shade, Palette::kShade, 0.f, true);
}

// A card with a coloured ribbon title.
GameObject& Card(GameObject& root, Vector2 size, const Color& ribbon, const char* title) {
  // On its side the window is 1080 units tall: the card shrinks to fit.
  RectTransform& holder = Box(root, "CardHolder", kCentre, {0.f, 0.f}, size);
  // The tallest card here is 1140 units, and its ribbon stands 70 above it. At 0.72 these 1210
  // units become about 871, which fits into 1080.
  LayoutOf(root).AddMoved(holder, {0.f, -20.f}, 0.72f);
  // Built before the card so that it lies beneath: later siblings cover earlier ones, and the
  // layout of this whole file relies on that.
  RectTransform& shadow = Box(holder.gameObject(), "CardShadow", kCentre, {0.f, -14.f}, size);
  Panel(shadow, Color(0.f, 0.f, 0.f, 0.25f), 56.f);
  RectTransform& card = Box(holder.gameObject(), "Card", kCentre, {0.f, 0.f}, size);
  Panel(card, Palette::kCard, 56.f, true);
  // The ribbon is 60 wider than the card, 30 on each side. Of its 170 units 70 stand above the
  // card and 100 cover the card's top, which is why the cards' first lines start at -170 or lower.
  RectTransform& band = Box(card.gameObject(), "Ribbon", kTop, {0.f, 70.f}, {size.x + 60.f, 170.f});
  Panel(band, ribbon, 40.f);
  Label(Fill(band.gameObject(), "Title"), title, 96.f, Platform::Colors::white, TextAnchor::MiddleCenter, true,
        Outlined());
  return card.gameObject();
}

// One look of a state button: a shadowed body of the colour with a label
// (moved by `labelShift` from the centre); the body, for more on it.
RectTransform& StateLook(GameObject& face, const char* lookName, Vector2 size, const Color& color, const char* text,
                         float labelSize, Vector2 labelShift = {0.f, 0.f}) {
  // The corner is 32 percent of the height, 44.8 for a button of 140. StateFace uses the same
  // factor for its press area; keep the two in step.
  const float radius = size.y * 0.32f;
  GameObject& go = Fill(face, lookName).gameObject();
  RectTransform& shadow = Box(go, "Shadow", kCentre, {0.f, -10.f}, size);
  // The button's own colour at 55 percent, opaque and 10 units lower, reads as the thick lower
  // edge of a raised button.
  Panel(shadow, Color(color.r * 0.55f, color.g * 0.55f, color.b * 0.55f, 1.f), radius);
  RectTransform& body = Box(go, "Body", kCentre, {0.f, 0.f}, size);
  Panel(body, color, radius);
  RectTransform& label = Fill(body.gameObject(), "Label", 10.f);
  label.SetAnchoredPosition(labelShift);
  Label(label, text, labelSize, Platform::Colors::white, TextAnchor::MiddleCenter, true, ThinOutline());
  return body;
}

// StateLook returns the body, but what gets switched is the whole look with its shadow, and that
// is the body's parent. Pass in nothing but a body made by StateLook.
GameObject& LookOf(RectTransform& body) { return body.transform().parent()->gameObject(); }

// A pressable face whose looks the state button switches.
UI::Buttons::StateButton& StateFace(GameObject& parent, const char* name, Vector2 anchor, Vector2 position,
                                    Vector2 size) {
  RectTransform& face = Box(parent, name, anchor, position, size);
  // This panel is invisible and there to take the presses. The looks' panels do not take any, so
  // the press area is the same whichever look is shown.
  Panel(face, Platform::Colors::clear, size.y * 0.32f, true);
  auto& button = face.gameObject().AddComponent<Button>();
  face.gameObject().AddComponent<UI::Buttons::PressFeedback>()._selectable = &button;
  face.gameObject().AddComponent<UI::Buttons::DisableHighlightAfterRollUp>()._button = &button;
  auto& state = face.gameObject().AddComponent<UI::Buttons::StateButton>();
  // The face has no looks yet: the caller builds them, sets `_enabledState` and `_disabledState`,
  // and then calls SetState.
  state._button = &button;
  return state;
}

UI::Buttons::StateButton& MakeStateButton(GameObject& parent, const char* name, Vector2 anchor, Vector2 position,
                                          Vector2 size, const Color& onColor, const char* onText, const char* offText,
                                          float labelSize) {
  auto& state = StateFace(parent, name, anchor, position, size);
  // StateFace puts the button on the face itself, so this leads back to the object that the looks
  // go into.
  GameObject& face = state._button->gameObject();
  state._enabledState = &LookOf(StateLook(face, "On", size, onColor, onText, labelSize));
  state._disabledState = &LookOf(StateLook(face, "Off", size, Palette::kGrey, offText, labelSize));
  // Comes after both looks are assigned, so that the button starts out in its on state with both
  // to switch between.
  state.SetState(true);
  return state;
}

// The price on a look's right end: a coin and the digits.
void PriceTag(RectTransform& body, const std::string& price, const Color& digits, float y) {
  // Counted from the right end: the digits' box takes 24 to 134 and the coin starts at 140, which
  // leaves 6 between them. The digits are right-aligned, so a longer price grows towards the coin.
  Coin(body.gameObject(), {1.f, 0.5f}, {-140.f, y}, 64.f);
  Label(Box(body.gameObject(), "Price", {1.f, 0.5f}, {-24.f, y}, {110.f, 80.f}), price, 50.f, digits,
        TextAnchor::MiddleRight, true, ThinOutline());
}

// Start bigger in three looks: affordable (orange, the price on a coin),
// too dear (grey, the price dimmed and what it takes), bought (green, ready
// for the next match, no price).
UI::Buttons::StateButton& StartBiggerButton(GameObject& parent, Vector2 position, UI::Screens::LobbyScreen& lobby) {
  const Vector2 size{660.f, 140.f};
  auto& state = StateFace(parent, "StartBigger", kBottom, position, size);
  GameObject& face = state._button->gameObject();
  // The cost is read once, while the button is built, and written into two looks. A later change
  // of `_startBiggerCost` does not reach these labels, so it must have its value before this call.
  const std::string price = std::to_string(lobby._startBiggerCost);
  // The text moves 80 to the left to leave the right end to the price.
  RectTransform& on = StateLook(face, "On", size, Palette::kOrange, "START BIGGER", 50.f, {-80.f, 0.f});
  PriceTag(on, price, Platform::Colors::white, 0.f);
  // Text and price sit 18 higher than in the other look, which makes room for the extra line at
  // the bottom, 12 to 52 units above the edge.
  RectTransform& off = StateLook(face, "Off", size, Palette::kGrey, "START BIGGER", 46.f, {-80.f, 18.f});
  PriceTag(off, price, Color(1.f, 1.f, 1.f, 0.7f), 18.f);
  Label(Box(off.gameObject(), "Need", kBottom, {-40.f, 12.f}, {560.f, 40.f}), "earn coins in matches to buy it", 30.f,
        Platform::Colors::white, TextAnchor::MiddleCenter, false, ThinOutline());
  RectTransform& bought = StateLook(face, "Bought", size, Palette::kGreen, "BIGGER START READY!", 48.f);
  state._enabledState = &LookOf(on);
  state._disabledState = &LookOf(off);
  state.SetState(true);
  // A state button is given two looks, so the third stays outside it: hidden here and handed to
  // the lobby, which has to bring it up in place of the others.
  LookOf(bought).SetActive(false);
  lobby._startBiggerBought = &LookOf(bought);
  return state;
}

// Balance pill: coin and digits, for the lobby's top bar.
Platform::Text& BalancePill(GameObject& parent, Vector2 anchor, Vector2 position) {
  RectTransform& pill = Box(parent, "Balance", anchor, position, {340.f, 110.f});
  Panel(pill, Palette::kPill, 55.f);
  Coin(pill.gameObject(), {0.f, 0.5f}, {14.f, 0.f}, 82.f);
  RectTransform& digits = Box(pill.gameObject(), "Digits", {1.f, 0.5f}, {-28.f, 0.f}, {220.f, 90.f});
  // The zero is a start value. The label is returned so that the caller can attach the component
  // that writes the balance.
  return Label(digits, "0", 60.f, Platform::Colors::white, TextAnchor::MiddleRight, true, ThinOutline());
}

void BuildLobby(GameObject& frame, const Data::ThemeList* themes, UI::KeyboardSubmit& keys) {
  GameObject& holder = Fill(frame, "LobbyScreen").gameObject();
  // Built visible, unlike the other screen roots, because the game opens in the lobby.
  GameObject& root = ScreenRoot(holder, "Root", true);
  // Presses on the lobby's empty space must not reach the game's tap panel.
  Panel(Fill(root, "Blocker", -400.f), Platform::Colors::clear, 0.f, true);
  // A shade behind the title that fades out downwards.
  for (int band = 0; band < 8; ++band) {
    // Eight bands of 5 percent start 400 above the top edge and end 600, 520 and so on down to 40
    // below it. They add up: the first 40 units lie under eight of them, about 34 percent dark (1
    // - 0.95^8), and below 600 there is no shade left.
    RectTransform& shade =
        Box(root, "TopShade", kTop, {0.f, 400.f}, {4000.f, 1000.f - 80.f * static_cast<float>(band)});
    Panel(shade, Color(0.05f, 0.08f, 0.2f, 0.05f), 0.f);
  }

  // Has to exist before StartBiggerButton is called, which reads the cost from it and gives it the
  // bought look.
  auto& lobby = holder.AddComponent<UI::Screens::LobbyScreen>();
  lobby._root = &root;
  lobby._themeList = themes;

  RectTransform& barRect = Box(root, "TopBar", kTop, {0.f, -30.f}, {-60.f, 130.f});
  // With the anchors stretched, the width of -60 given above counts against the parent's width:
  // the bar is 60 narrower than the safe area, 30 on each side.
  barRect.SetAnchors({0.f, 1.f}, {1.f, 1.f});  // across the top, corner to corner
  GameObject& bar = barRect.gameObject();
  Platform::Text& balance = BalancePill(bar, {0.f, 0.5f}, {0.f, 0.f});
  balance.gameObject().AddComponent<UI::Texts::SoftCurrencyText>()._text = &balance;
  lobby._vibroBtn = &MakeStateButton(bar, "Vibration", {1.f, 0.5f}, {0.f, 0.f}, {300.f, 110.f}, Palette::kBlue,
                                     "VIBRO ON", "VIBRO OFF", 42.f);
  // The vibration button takes the last 300 units on the right, so -320 leaves a gap of 20 between
  // the two.
  lobby._soundBtn = &MakeStateButton(bar, "Sound", {1.f, 0.5f}, {-320.f, 0.f}, {300.f, 110.f}, Palette::kBlue,
                                     "SOUND ON", "SOUND OFF", 42.f);

  // Upright one column; on its side the title on the left, the controls on the right.
  GameObject& titles = Column(root, "Titles", 0.f, 0.5f, {0.f, -90.f});
  // The controls stack upwards from the bottom: best kills 90 to 150, start bigger 190 to 330,
  // play 380 to 590, the name field 640 to 780 and its caption from 790. A taller one runs into
  // its neighbour unless those above move up.
  GameObject& controls = Column(root, "Controls", 0.5f, 1.f, {0.f, 20.f});
  RectTransform& title = Box(titles, "Title", kTop, {0.f, -300.f}, {1000.f, 220.f});
  Label(title, "DASHERS", 180.f, Platform::Colors::white, TextAnchor::MiddleCenter, true, Outlined());
  RectTransform& tagline = Box(titles, "Tagline", kTop, {0.f, -510.f}, {1000.f, 70.f});
  Label(tagline, "Eat. Grow. Stack the tallest tower.", 44.f, Platform::Colors::white, TextAnchor::MiddleCenter, false,
        ThinOutline());
  RectTransform& level = Box(titles, "Level", kTop, {0.f, -600.f}, {800.f, 120.f});
  auto& levelText = Label(level, "Level 1", 96.f, Palette::kGold, TextAnchor::MiddleCenter, true, Outlined());
  // The same label goes to the component that writes the level and, on the next line, to the
  // lobby; both hold a plain pointer to it.
  level.gameObject().AddComponent<UI::Texts::LevelText>()._text = &levelText;
  lobby._levelText = &levelText;

  // Name entry: a white field with a pencil-like hint on the left.
  RectTransform& nameCaption = Box(controls, "NameCaption", kBottom, {0.f, 790.f}, {700.f, 60.f});
  Label(nameCaption, "YOUR NAME", 40.f, Platform::Colors::white, TextAnchor::MiddleCenter, true, ThinOutline());
  RectTransform& field = Box(controls, "NameField", kBottom, {0.f, 640.f}, {700.f, 140.f});
  Panel(field, Color(1.f, 1.f, 1.f, 0.96f), 44.f, true);
  auto& input = field.gameObject().AddComponent<Platform::InputField>();
  // The limit is the profile's own constant, so the field does not take a longer name than the
  // profile is meant for.
  input.SetCharacterLimit(Profile::PlayerProfile::MaxNameLength);
  RectTransform& typed = Fill(field.gameObject(), "Text", 30.f);
  // The typed text and the placeholder below use the same inset of 30 and lie on top of each
  // other, so the hint stands where the name will appear.
  input.SetTextComponent(&Label(typed, "", 64.f, Palette::kInk, TextAnchor::MiddleCenter, true));
  RectTransform& hint = Fill(field.gameObject(), "Placeholder", 30.f);
  input.SetPlaceholder(
      &Label(hint, "Tap to type", 56.f, Color(0.5f, 0.52f, 0.6f, 1.f), TextAnchor::MiddleCenter, false));
  lobby._playerNameInput = &input;

  Button& play = MakeButton(controls, "Play", kBottom, {0.f, 380.f}, {660.f, 210.f}, Palette::kGreen, "PLAY", 110.f);
  lobby._loadLevelBtn = &play;
  play.gameObject().AddComponent<UI::Buttons::DisableHighlightAfterRollUp>()._button = &play;
  auto& bigger = StartBiggerButton(controls, {0.f, 190.f}, lobby);
  lobby._startBiggerBtn = &bigger;

  // Asked once, while the lobby is built: an offer that turns up later brings no button. It hangs
  // at 190 from the top because the top bar reaches down to 160.
  if (Platform::ReplayOffer::offered()) {
    // The browser's page keeps a replay of its run: this downloads it, up to the last match's end.
    Button& replay =
        MakeButton(root, "Replay", kTopRight, {-30.f, -190.f}, {260.f, 100.f}, Palette::kBlue, "REPLAY", 42.f);
    // The subscription is tied to the button's own object and ends with it.
    replay.onClick.Subscribe([](const Platform::Unit&) { Platform::ReplayOffer::Download(); })
        .AddTo(replay.gameObject());
  }
  RectTransform& best = Box(controls, "BestKills", kBottom, {0.f, 90.f}, {800.f, 60.f});
  best.gameObject().AddComponent<UI::Texts::BestKillsText>()._text =
      &Label(best, "Best kills: 0", 40.f, Platform::Colors::white, TextAnchor::MiddleCenter, false, ThinOutline());
  // Makes PLAY the keyboard's button for this root. The order of the list matters, see BuildPause.
  keys._defaults.push_back({&root, &play});
}

UI::PopupObject& Popup(GameObject& parent, const char* name, Vector2 anchor, Vector2 position, Vector2 landscape,
                       float width, const char* text, const Color& color) {
  RectTransform& rect = Box(parent, name, anchor, position, {width, 170.f});
  LayoutOf(parent).AddMoved(rect, landscape, 0.f);
  Label(rect, text, 120.f, color, TextAnchor::MiddleCenter, true, Outlined());
  auto& popup = rect.gameObject().AddComponent<UI::PopupObject>();
  popup._rectTransform = &rect;
  // The popup rests at scale 0: its object is active but nothing shows until it is scaled up.
  rect.transform().SetLocalScale(Platform::Vector3(0.f));
  return popup;
}

// The first match's steering hint, low on the screen where a thumb rests: a
// fingertip sliding along a track under "Drag to move".
void BuildHint(GameObject& frame) {
  GameObject& holder = Fill(frame, "FirstMatchHint").gameObject();
  auto& hint = holder.AddComponent<UI::FirstMatchHint>();
  GameObject& root = Fill(holder, "Root").gameObject();
  hint._root = &root;
  RectTransform& text = Box(root, "Text", kBottom, {0.f, 300.f}, {900.f, 110.f});
  Label(text, "Drag to move", 84.f, Platform::Colors::white, TextAnchor::MiddleCenter, true, Outlined());
  RectTransform& track = Box(root, "Track", kBottom, {0.f, 190.f}, {440.f, 16.f});
  Panel(track, Color(1.f, 1.f, 1.f, 0.35f), 8.f);
  // The middle of the finger box is at 140 + 60 = 200 and that of the track at 190 + 8 = 198, so
  // the ripple slides along the track. Move the two together.
  RectTransform& finger = Box(root, "Finger", kBottom, {0.f, 140.f}, {120.f, 120.f});
  Panel(Box(finger.gameObject(), "Ripple", kCentre, {0.f, 0.f}, {120.f, 120.f}), Color(1.f, 1.f, 1.f, 0.3f), 0.f)
      .SetShape(Platform::Image::Shape::Circle);
  // The finger, its tip on the ripple's centre, with a nail.
  RectTransform& body = Box(finger.gameObject(), "Body", kCentre, {0.f, -60.f}, {74.f, 160.f});
  // A radius of 37 is half the width of 74, which makes the ends fully round.
  Panel(body, Color(1.f, 0.86f, 0.74f, 1.f), 37.f);
  Panel(Box(body.gameObject(), "Nail", kTop, {0.f, -14.f}, {40.f, 44.f}), Color(1.f, 0.95f, 0.92f, 1.f), 18.f);
  // The ripple, the body and the nail are children of this box, so moving the one rect moves the
  // whole finger.
  hint._finger = &finger;
}

// Returns the screen because its pause window is built later and on another canvas; BuildScreens
// joins the two. The pause button and the kills are also reported to the markers, which therefore
// have to exist already.
UI::Screens::InGameScreen& BuildInGame(GameObject& frame, UI::Indicators::IndicatorSystem& markers) {
  GameObject& holder = Fill(frame, "InGameScreen").gameObject();
  GameObject& root = ScreenRoot(holder, "Root", false);
  auto& screen = holder.AddComponent<UI::Screens::InGameScreen>();
  screen._root = &root;

  // Pause: a round dark button with two bars.
  RectTransform& pause = Box(root, "Pause", kTopRight, {-30.f, -30.f}, {130.f, 130.f});
  Panel(pause, Palette::kPill, 0.f, true).SetShape(Platform::Image::Shape::Circle);
  auto& pauseButton = pause.gameObject().AddComponent<Button>();
  pause.gameObject().AddComponent<UI::Buttons::PressFeedback>()._selectable = &pauseButton;
  // The bars are 22 wide around -18 and 18, so they leave a gap of 14 in the middle.
  for (float x : {-18.f, 18.f})
    Panel(Box(pause.gameObject(), "Bar", kCentre, {x, 0.f}, {22.f, 60.f}), Platform::Colors::white, 6.f);
  screen._pauseBtn = &pauseButton;
  // The keep-out list names the HUD parts that the markers have to stay clear of: this button, the
  // kills, the duel clock and the leaderboard. A new part in a corner belongs there too.
  markers._keepOut.push_back(&pause);

  // The right-hand column runs down from the top: pause 30 to 160, kills 185 to 265 and the clock
  // from BuildBattle 285 to 365.
  RectTransform& kills = Box(root, "Kills", kTopRight, {-30.f, -185.f}, {300.f, 80.f});
  markers._keepOut.push_back(&kills);
  Panel(kills, Palette::kPill, 45.f);
  kills.gameObject().AddComponent<UI::Texts::KillsText>()._text =
      &Label(Fill(kills.gameObject(), "Text"), "Kills: 0", 44.f, Platform::Colors::white, TextAnchor::MiddleCenter,
             true, ThinOutline());

  // KILL! keeps off the table and off the player's label, which rises from
  // the tower's foot a little below the middle: under the foot upright (over
  // the duel's banner), beside the label's column on its side.
  screen._killPopup = &Popup(root, "KillPopup", kBottom, {0.f, 620.f}, {560.f, 560.f}, 560.f, "KILL!", Palette::kGold);
  screen._playerKilledPopup =
      &Popup(root, "EatenPopup", kTop, {0.f, -740.f}, {0.f, -480.f}, 1000.f, "YOU GOT EATEN", Palette::kRed);
  return screen;
}

void BuildBattle(GameObject& frame, UI::Indicators::IndicatorSystem& markers, const Battle::DuelClock* clock) {
  GameObject& holder = Fill(frame, "BattleScreen").gameObject();
  GameObject& root = ScreenRoot(holder, "Root", false);
  auto& screen = holder.AddComponent<UI::Screens::BattleScreen>();
  screen._root = &root;
  // The duel's clock, a pill under the kills.
  RectTransform& time = Box(root, "Clock", kTopRight, {-30.f, -285.f}, {300.f, 80.f});
  markers._keepOut.push_back(&time);
  Panel(time, Palette::kPill, 45.f);
  screen._clock = clock;
  screen._clockUI = &time.gameObject();
  // A start text, equal to the built-in duel limit of 90 seconds; the label goes to the screen
  // together with the clock it reads.
  screen._clockText = &Label(Fill(time.gameObject(), "Text"), "1:30", 48.f, Platform::Colors::white,
                             TextAnchor::MiddleCenter, true, ThinOutline());
  screen._hurryColor = Palette::kRed;
  // Returns the panel and not the band. The panel is what gets switched on and off, while the band
  // inside it is moved by the layout.
  auto banner = [&](const char* name, const char* title, const char* sub, const Color& color) -> GameObject& {
    GameObject& panel = Fill(root, name).gameObject();
    // Low on the screen: the player's label rises with the tower from the
    // middle towards the top, so anything above the middle covers it at
    // some mass.
    RectTransform& band = Box(panel, "Band", kBottom, {0.f, 420.f}, {1400.f, 190.f});
    // On its side the band drops from 420 to 150. Upright it spans 420 to 610 and the KILL! popup
    // starts at 620, so both can be up without touching.
    LayoutOf(panel).AddMoved(band, {0.f, 150.f});
    Panel(band, Color(color.r, color.g, color.b, 0.9f), 0.f);
    Label(Box(band.gameObject(), "Title", kCentre, {0.f, 22.f}, {1000.f, 130.f}), title, 110.f, Platform::Colors::white,
          TextAnchor::MiddleCenter, true, Outlined());
    Label(Box(band.gameObject(), "Sub", kBottom, {0.f, 8.f}, {1000.f, 56.f}), sub, 40.f, Platform::Colors::white,
          TextAnchor::MiddleCenter, true, ThinOutline());
    return panel;
  };
  screen._prepeareToBattleUI = &banner("Prepare", "FINAL DUEL!", "One rival left. Shots cost you mass.", Palette::kRed);
  screen._battleUI = &banner("Battle", "FIGHT!", "Hit your rival to take their mass.", Palette::kOrange);
  // Both banners lie in the same place, so one of them has to be hidden; the battle starts with
  // the preparation.
  screen._battleUI->SetActive(false);
}

// The reward block of the result screens: "+R" beside a coin, the two
// centred as one (the screen moves them when the digits change), and the
// counting balance below.
void RewardBlock(GameObject& card, UI::Screens::ResultScreen& screen, float y) {
  RectTransform& row = Box(card, "Reward", kCentre, {0.f, y}, {700.f, 150.f});
  // The start places suit a short amount: the coin spans -180 to -60 and the digits begin at -40,
  // 20 further on. The screen gets the slot and not the coin drawn in it, so moving the slot takes
  // the coin along.
  RectTransform& coin = Box(row.gameObject(), "CoinSlot", kCentre, {-120.f, 0.f}, {120.f, 120.f});
  Coin(coin.gameObject(), kCentre, {0.f, 0.f}, 120.f);
  screen._rewardCoin = &coin;
  RectTransform& amount = Box(row.gameObject(), "Amount", kCentre, {-40.f, 0.f}, {480.f, 140.f});
  // With the pivot on the left edge the position says where the text begins, so more digits extend
  // to the right and not into the coin.
  amount.SetPivot({0.f, 0.5f});
  screen._rewardText = &Label(amount, "+0", 120.f, Palette::kGold, TextAnchor::MiddleLeft, true, Outlined());
  // The reward row reaches 75 below `y` and this panel starts 95 below it, so the block needs 185
  // units under the `y` it is given.
  RectTransform& balance = Box(card, "Balance", kCentre, {0.f, y - 140.f}, {600.f, 90.f});
  Panel(balance, Color(0.92f, 0.93f, 0.97f, 1.f), 45.f);
  Label(Box(balance.gameObject(), "Caption", {0.f, 0.5f}, {36.f, 0.f}, {280.f, 80.f}), "BALANCE", 40.f,
        Color(0.45f, 0.48f, 0.58f, 1.f), TextAnchor::MiddleLeft, true);
  RectTransform& digits = Box(balance.gameObject(), "Digits", {1.f, 0.5f}, {-36.f, 0.f}, {280.f, 80.f});
  auto& counter = digits.gameObject().AddComponent<UI::Texts::GainCounterText>();
  counter._text = &Label(digits, "0", 56.f, Palette::kInk, TextAnchor::MiddleRight, true);
  screen._softCurrencyText = &counter;
}

// How the match went: place, kills and final mass, side by side.
void SummaryRow(GameObject& card, UI::Screens::ResultScreen& screen, float y) {
  RectTransform& row = Box(card, "Summary", kCentre, {0.f, y}, {720.f, 130.f});
  Panel(row, Color(0.92f, 0.93f, 0.97f, 1.f), 36.f);
  const Color caption(0.45f, 0.48f, 0.58f, 1.f);
  // The columns are 230 wide and 240 apart, which leaves 10 between them and 5 at the ends of the
  // row. The value's label is returned for the screen to fill, while the caption stays as it is.
  auto column = [&](const char* name, float x, const char* title) -> Platform::Text& {
    RectTransform& col = Box(row.gameObject(), name, kCentre, {x, 0.f}, {230.f, 130.f});
    Label(Box(col.gameObject(), "Caption", kTop, {0.f, -8.f}, {230.f, 46.f}), title, 34.f, caption,
          TextAnchor::MiddleCenter, true);
    return Label(Box(col.gameObject(), "Value", kBottom, {0.f, 6.f}, {230.f, 76.f}), "0", 62.f, Palette::kInk,
                 TextAnchor::MiddleCenter, true);
  };
  screen._placeText = &column("Place", -240.f, "PLACE");
  screen._killsText = &column("Kills", 0.f, "KILLS");
  screen._massText = &column("Mass", 240.f, "MASS");
}

void BuildWin(GameObject& frame, UI::KeyboardSubmit& keys, const Battle::DuelClock* clock) {
  GameObject& holder = Fill(frame, "WinScreen").gameObject();
  GameObject& root = ScreenRoot(holder, "Root", false);
  auto& screen = holder.AddComponent<UI::Screens::WinScreen>();
  screen._root = &root;
  Backdrop(root);
  GameObject& card = Card(root, {860.f, 1100.f}, Palette::kGreen, "VICTORY!");
  screen._levelText = &Label(Box(card, "Level", kTop, {0.f, -170.f}, {800.f, 110.f}), "Level 1", 84.f, Palette::kInk,
                             TextAnchor::MiddleCenter, true);
  screen._cheerText = &Label(Box(card, "Cheer", kTop, {0.f, -270.f}, {800.f, 70.f}), "You ate them all!", 48.f,
                             Color(0.4f, 0.43f, 0.52f, 1.f), TextAnchor::MiddleCenter, false);
  screen._duelClock = clock;
  // From the card's middle: the cheer line ends at 210, the summary spans 75 to 205, the reward
  // -85 to 65 and the balance -195 to -105. The rows are tightly packed, so a taller one needs the
  // others moved.
  SummaryRow(card, screen, 140.f);
  RewardBlock(card, screen, -10.f);
  Button& lobby = MakeButton(card, "Lobby", kBottom, {0.f, 70.f}, {600.f, 170.f}, Palette::kGreen, "CONTINUE", 80.f);
  screen._lobbyBtn = &lobby;
  keys._defaults.push_back({&root, &lobby});
}

void BuildFail(GameObject& frame, UI::KeyboardSubmit& keys, const Battle::DuelClock* clock) {
  GameObject& holder = Fill(frame, "FailScreen").gameObject();
  GameObject& root = ScreenRoot(holder, "Root", false);
  auto& screen = holder.AddComponent<UI::Screens::FailScreen>();
  screen._root = &root;
  Backdrop(root);
  GameObject& card = Card(root, {860.f, 1140.f}, Palette::kRed, "GAME OVER");
  screen._duelClock = clock;
  screen._reasonText = &Label(Box(card, "Sub", kTop, {0.f, -190.f}, {800.f, 80.f}), "Someone bigger got you.", 50.f,
                              Color(0.4f, 0.43f, 0.52f, 1.f), TextAnchor::MiddleCenter, false);
  // Higher up than on the win screen because two buttons share the bottom. RETRY reaches 420 above
  // the lower edge, which is 150 below the middle of this card, and the balance ends 105 below it.
  SummaryRow(card, screen, 225.f);
  RewardBlock(card, screen, 80.f);
  Button& retry = MakeButton(card, "Restart", kBottom, {0.f, 250.f}, {600.f, 170.f}, Palette::kOrange, "RETRY", 80.f);
  Button& lobby = MakeButton(card, "Lobby", kBottom, {0.f, 60.f}, {600.f, 140.f}, Palette::kBlue, "LOBBY", 64.f);
  screen._restartBtn = &retry;
  screen._lobbyBtn = &lobby;
  // The keyboard's button here is RETRY, not LOBBY.
  keys._defaults.push_back({&root, &retry});
}

UI::Screens::PauseWindow& BuildPause(GameObject& frame, UI::KeyboardSubmit& keys) {
  GameObject& holder = Fill(frame, "PauseWindow").gameObject();
  GameObject& root = ScreenRoot(holder, "Root", false);
  auto& window = holder.AddComponent<UI::Screens::PauseWindow>();
  window._root = &root;
  Backdrop(root);
  GameObject& card = Card(root, {820.f, 760.f}, Palette::kBlue, "PAUSED");
  Label(Box(card, "Hint", kTop, {0.f, -170.f}, {760.f, 70.f}), "Time stands still.", 48.f,
        Color(0.4f, 0.43f, 0.52f, 1.f), TextAnchor::MiddleCenter, false);
  Button& resume =
      MakeButton(card, "Continue", kBottom, {0.f, 270.f}, {600.f, 170.f}, Palette::kGreen, "CONTINUE", 76.f);
  Button& lobby = MakeButton(card, "Lobby", kBottom, {0.f, 70.f}, {600.f, 140.f}, Palette::kRed, "LEAVE MATCH", 60.f);
  window._continueBtn = &resume;
  window._lobbyBtn = &lobby;
  // Put at the front, unlike the other screens' pairs, so that CONTINUE comes ahead of the buttons
  // of the screens built earlier when the list is gone through in order.
  keys._defaults.insert(keys._defaults.begin(), {&root, &resume});
  return window;
}

void BuildLeaderboard(GameObject& frame, UI::Indicators::IndicatorSystem& markers) {
  constexpr float kRowHeight = 60.f, kWidth = 440.f, kPadding = 15.f;
  // The height is the rows plus one padding: five rows, for example, would take 5 * 60 + 15 = 315.
  RectTransform& holder = Box(frame, "Leaderboard", kTopLeft, {24.f, -24.f},
                              {kWidth, kRowHeight * static_cast<float>(kLeaderboardRows) + kPadding});
  auto& board = holder.gameObject().AddComponent<UI::Leaderboards::LeaderboardUI>();
  board._panel = &holder;
  // The board gets the same row height and padding that the boxes here are laid out with, so its
  // own sums about the panel agree with them.
  board._rowHeight = kRowHeight;
  board._panelPadding = kPadding;
  RectTransform& root = Fill(holder.gameObject(), "Root");
  // Nearly opaque: the floating labels of the world do not show through.
  Panel(root, Color(0.06f, 0.08f, 0.16f, 0.86f), 30.f);
  root.gameObject().SetActive(false);
  board._root = &root.gameObject();
  // The root and not the holder, because the root is the part that is shown and hidden; the holder
  // stays active.
  markers._keepOut.push_back(&root);
  // Half the padding goes above the first row, the other half is left below the last. Row 2, for
  // example, starts at -7.5 - 120 = -127.5.
  auto rowAt = [&](const char* name, int row) -> RectTransform& {
    return Box(root.gameObject(), name, kTopLeft, {0.f, -kPadding * 0.5f - kRowHeight * static_cast<float>(row)},
               {kWidth, kRowHeight});
  };
  // Takes the place of the first row, so the two must not be shown at the same time; it starts
  // hidden.
  RectTransform& placeholder = rowAt("Placeholder", 0);
  Label(Fill(placeholder.gameObject(), "Text", 10.f), "LEADERS", 36.f, Color(1.f, 1.f, 1.f, 0.8f),
        TextAnchor::MiddleCenter, true, ThinOutline());
  placeholder.gameObject().SetActive(false);
  board._placeholder = &placeholder.gameObject();
  for (int i = 0; i < kLeaderboardRows; ++i) {
    RectTransform& row = rowAt("Row", i);
    auto& item = row.gameObject().AddComponent<UI::Leaderboards::LeaderboardItem>();
    item._sceneObject = &row.gameObject();
    item._hasHighlight = true;
    item._minLuminance = 0.5f;
    item._deathColor = Color(0.7f, 0.72f, 0.78f, 1.f);
    RectTransform& highlight = Fill(row.gameObject(), "Highlight", 4.f);
    Panel(highlight, Color(1.f, 1.f, 1.f, 0.28f), 22.f);
    highlight.gameObject().SetActive(false);
    item._highlightGO = &highlight.gameObject();
    item._positionText = &Label(Box(row.gameObject(), "Rank", {0.f, 0.5f}, {16.f, 0.f}, {70.f, 54.f}), "1.", 38.f,
                                Platform::Colors::white, TextAnchor::MiddleLeft, true, ThinOutline());
    item._nameText = &Label(Box(row.gameObject(), "Name", {0.f, 0.5f}, {84.f, 0.f}, {230.f, 54.f}), "", 38.f,
                            Platform::Colors::white, TextAnchor::MiddleLeft, true, ThinOutline());
    // The name's box ends at 84 + 230 = 314 and this one starts at 440 - 18 - 100 = 322. A wider
    // mass column has to take its room from the name.
    item._totalMassText = &Label(Box(row.gameObject(), "Mass", {1.f, 0.5f}, {-18.f, 0.f}, {100.f, 54.f}), "", 38.f,
                                 Platform::Colors::white, TextAnchor::MiddleRight, true, ThinOutline());
    // A thin line through the middle of the row, 10 units short of both ends. It is built after
    // the texts so that it crosses them, and stays hidden until the item shows it.
    RectTransform& strike = Box(row.gameObject(), "Consumed", {0.f, 0.5f}, {10.f, 0.f}, {kWidth - 20.f, 5.f});
    Panel(strike, Color(0.93f, 0.3f, 0.3f, 0.85f), 0.f);
    strike.gameObject().SetActive(false);
    item._deathHighlightGO = &strike.gameObject();
    // Added from the top down, so an item's index in the list is also its row on the panel.
    board._items.push_back(&item);
  }
}

UI::Indicators::IndicatorSystem& BuildIndicators(GameObject& canvasObject) {
  // Fills the canvas itself and not the safe area, so markers can go up to the window's edge. It
  // is the first child there, which keeps the markers beneath the HUD parts.
  GameObject& layer = Fill(canvasObject, "Indicators").gameObject();
  auto& system = layer.AddComponent<UI::Indicators::IndicatorSystem>();
  RectTransform& layerRect = *layer.GetComponent<RectTransform>();
  // The markers are made up front in a fixed number, and nothing here adds more later:
  // `kIndicatorCount` is the number the system has to get by with.
  for (int i = 0; i < kIndicatorCount; ++i) {
    RectTransform& area = Fill(layer, "Indicator");
    GameObject& go = area.gameObject();
    auto& indicator = go.AddComponent<UI::Indicators::Indicator>();
    indicator._rectTransform = &area;

    RectTransform& labelRect = Box(go, "Label", kCentre, {0.f, 0.f}, {360.f, 130.f});
    // With the pivot in the middle of the lower edge, the label stands on the point it is placed
    // at and extends upwards from there.
    labelRect.SetPivot({0.5f, 0.f});
    auto& state = labelRect.gameObject().AddComponent<UI::Indicators::StateIndicator>();
    state._rectTransform = &labelRect;
    // The layer is given although the label's direct parent is the indicator's area. The area
    // fills the layer, so positions mean the same in both.
    state._parentRect = &layerRect;
    state._sceneObject = &labelRect.gameObject();
    state._nameText = &Label(Box(labelRect.gameObject(), "Name", kTop, {0.f, 0.f}, {360.f, 60.f}), "", 44.f,
                             Platform::Colors::white, TextAnchor::MiddleCenter, true, Outlined());
    state._scoreText = &Label(Box(labelRect.gameObject(), "Score", kBottom, {0.f, 10.f}, {360.f, 60.f}), "", 50.f,
                              Platform::Colors::white, TextAnchor::MiddleCenter, true, Outlined());

    RectTransform& arrowRect = Box(go, "Arrow", kCentre, {0.f, 0.f}, {140.f, 140.f});
    auto& arrow = arrowRect.gameObject().AddComponent<UI::Indicators::ArrowIndicator>();
    arrow._rectTransform = &arrowRect;
    arrow._parentRect = &layerRect;
    arrow._sceneObject = &arrowRect.gameObject();
    RectTransform& disc = Box(arrowRect.gameObject(), "Disc", kCentre, {0.f, 0.f}, {96.f, 96.f});
    Panel(disc, Palette::kPill, 0.f).SetShape(Platform::Image::Shape::Circle);
    // The pointer is as large as the arrow's box and carries the head at its top. Turned about its
    // middle, it takes the tip around at a distance of 70, outside the disc's radius of 48. The
    // score is a child of the box and not of the pointer, so it stays upright.
    RectTransform& pointer = Box(arrowRect.gameObject(), "Pointer", kCentre, {0.f, 0.f}, {140.f, 140.f});
    RectTransform& head = Box(pointer.gameObject(), "Head", kTop, {0.f, 0.f}, {56.f, 40.f});
    arrow._arrowImage = &Panel(head, Platform::Colors::white, 0.f);
    arrow._arrowImage->SetShape(Platform::Image::Shape::Arrow);
    arrow._arrowImage->SetArrowHeadLength(1.f);
    arrow._arrow = &pointer;
    arrow._scoreText = &Label(Fill(arrowRect.gameObject(), "Score", 20.f), "", 40.f, Platform::Colors::white,
                              TextAnchor::MiddleCenter, true, ThinOutline());
    // An indicator holds both forms, the label and the arrow, and gets them once both are
    // complete.
    indicator._state = &state;
    indicator._arrow = &arrow;
    system._indicators.push_back(&indicator);
  }
  return system;
}

void BuildSplash(GameObject& root) {
  GameObject& go = ScreenChild(root, "Splash");
  auto& canvas = go.AddComponent<Platform::Canvas>();
  // Above the other canvases built here, the HUD at 5 and the screens at 20, and above the
  // joystick at 10.
  canvas.SetSortingOrder(100);
  Orient(canvas);
  // There is no safe-area frame on this canvas, and the background reaches 400 units past its
  // edges, so no strip of the game shows beside it. Its panel also takes the presses.
  RectTransform& back = Fill(go, "Background", -400.f);
  Panel(back, Color(0.16f, 0.42f, 0.94f, 1.f), 0.f, true);
  RectTransform& glow = Box(go, "Glow", kCentre, {0.f, 60.f}, {900.f, 900.f});
  Panel(glow, Color(1.f, 1.f, 1.f, 0.10f), 0.f).SetShape(Platform::Image::Shape::Circle);
  Label(Box(go, "Title", kCentre, {0.f, 80.f}, {1000.f, 240.f}), "DASHERS", 200.f, Platform::Colors::white,
        TextAnchor::MiddleCenter, true, Outlined());
  Label(Box(go, "Sub", kCentre, {0.f, -80.f}, {1000.f, 80.f}), "eat  -  grow  -  win", 54.f,
        Color(1.f, 1.f, 1.f, 0.85f), TextAnchor::MiddleCenter, true);
  go.AddComponent<UI::SplashScreenBlocker>();
}

}  // namespace

// The components keep `themes` and `clock` as plain pointers, so both have to outlive the screens.
// The input controls may be built earlier, as the drawing order comes from the canvases' sorting
// orders.
void BuildScreens(GameObject& root, const Data::ThemeList* themes, const Battle::DuelClock* clock) {
  // Masses, ranks and balances are shown from the number cache; filling it
  // now keeps a growing match from adding entries while it is played.
  for (int i = -1; i <= kWarmNumbers; ++i) Utility::StringCache::CachedString(i);
  // The ranks in the form the leaderboard shows, a number with a dot, warmed up to 64. A higher
  // rank would be added to the cache when it is first shown.
  for (int i = 1; i <= 64; ++i) Utility::StringCache::CachedDotString(i);
  GameObject& ui = ScreenChild(root, "UI");
  ui.AddComponent<StatsTracking::StatsTracker>();
  // Objects wake in creation order: the splash before every reader of keys,
  // so its input reset runs first in each frame.
  BuildSplash(ui);
  // Made before the screens, because the lobby, win, fail and pause builders add their buttons to
  // its list.
  GameObject& keyboard = ScreenChild(ui, "Keyboard");
  auto& keys = keyboard.AddComponent<UI::KeyboardSubmit>();
  keyboard.AddComponent<UI::KeyboardSteering>();

  // Under the joystick (order 10), over the tap panel (order 0).
  GameObject& hudCanvas = ScreenChild(ui, "HUD");
  auto& hud = hudCanvas.AddComponent<Platform::Canvas>();
  hud.SetSortingOrder(5);
  Orient(hud);
  hudCanvas.AddComponent<UI::MatchOverlay>()._canvas = &hud;
  // Before the battle, the leaderboard and the in-game screen, which add their areas to its
  // keep-out list.
  UI::Indicators::IndicatorSystem& markers = BuildIndicators(hudCanvas);
  // The frame is made by hand and not through MakeCanvas, since the markers need the bare canvas
  // outside it and have to come before it.
  RectTransform& hudSafe = Fill(hudCanvas, "SafeArea");
  hudSafe.gameObject().AddComponent<UI::SafeAreaFitter>()._rect = &hudSafe;
  BuildBattle(hudSafe.gameObject(), markers, clock);
  BuildLeaderboard(hudSafe.gameObject(), markers);
  UI::Screens::InGameScreen& inGame = BuildInGame(hudSafe.gameObject(), markers);
  BuildHint(hudSafe.gameObject());

  // Order 20 lifts the menu screens over the joystick at 10, so their panels get the presses
  // first.
  GameObject& screens = MakeCanvas(ui, "Screens", 20);
  BuildLobby(screens, themes, keys);
  BuildWin(screens, keys, clock);
  BuildFail(screens, keys, clock);
  // The in-game screen lives on the HUD canvas under the joystick and the pause window on this one
  // over it, so they can be joined only now that both exist.
  inGame._pauseWindow = &BuildPause(screens, keys);
}

}  // namespace Content
