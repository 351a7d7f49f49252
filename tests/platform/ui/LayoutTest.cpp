#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/app/Screen.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransformUtility.h"

using namespace Platform;

namespace {

// Takes the lower left corner and the size in pixels, with y growing upwards.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 0.01f);
  EXPECT_NEAR(r.y, y, 0.01f);
  EXPECT_NEAR(r.width, w, 0.01f);
  EXPECT_NEAR(r.height, h, 0.01f);
}

class LayoutTest : public TestSupport::UiFixture {};

struct ScaleCase {
  int w, h;
  Canvas::ScaleMode mode;
  float expected;
};

// At 1920x1080 the width is 1920 / 1080 = 1.78 times the reference and the height 1080 / 1920 =
// 0.5625 times. Expand takes the smaller ratio so that all of the reference fits, Shrink the
// larger.
TEST_F(LayoutTest, CanvasScalesTheReferenceResolutionToTheWindow) {
  const ScaleCase cases[] = {
      {540, 960, Canvas::ScaleMode::Expand, 0.5f},
      {1080, 1920, Canvas::ScaleMode::Expand, 1.f},
      {1920, 1080, Canvas::ScaleMode::Expand, 0.5625f},
      {1920, 1080, Canvas::ScaleMode::Shrink, 1920.f / 1080.f},
      {1920, 1080, Canvas::ScaleMode::MatchWidthOrHeight, 1.f},  // geometric mean at match 0.5
  };
  for (const auto& c : cases) {
    Screen::SetSize(c.w, c.h);
    canvas->SetScaleMode(c.mode);
    Canvas::ForceUpdateCanvases();
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " mode " << static_cast<int>(c.mode));
    EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f);
    // The canvas's own rectangle covers the window exactly.
    ExpectRect(canvas->rectTransform().WorldRect(), 0.f, 0.f, static_cast<float>(c.w), static_cast<float>(c.h));
  }
}

struct AnchorCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
  Rect portrait;  // at 540x960
  Rect square;    // at 960x960
};

// For the top-right corner, 200x100 units become 100x50 pixels and the offset (-20, -30) becomes
// (-10, -15). The pivot thus lands at (530, 945) and the lower left corner at (430, 895). At
// 960x960 the scale is still 0.5, so fixed sizes stay and only the anchors' reference points move.
// With stretched anchors sizeDelta is added to the parent's size: -40 units make the bottom bar 20
// pixels narrower than the window.
TEST_F(LayoutTest, AnchoredRectanglesFollowTheWindowSize) {
  const AnchorCase cases[] = {
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {200, 100}, {-20, -30}, {430, 895, 100, 50}, {850, 895, 100, 50}},
      {"bottom stretch", {0, 0}, {1, 0}, {0.5f, 0}, {-40, 200}, {0, 10}, {10, 5, 520, 100}, {10, 5, 940, 100}},
      {"centre",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {300, 300},
       {100, -100},
       {245, 355, 150, 150},
       {455, 355, 150, 150}},
      {"stretch with margins", {0, 0}, {1, 1}, {0, 0}, {-100, -200}, {50, 100}, {25, 50, 490, 860}, {25, 50, 910, 860}},
  };
  // The widgets are kept so that the same ones can be checked again after the window changes.
  std::vector<RectTransform*> rects;
  for (const auto& c : cases) {
    auto& rt = Widget(c.name, c.sizeDelta);
    rt.SetAnchors(c.anchorMin, c.anchorMax);
    rt.SetPivot(c.pivot);
    rt.SetAnchoredPosition(c.anchored);
    rects.push_back(&rt);
  }
  Frames(1);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const Rect& e = cases[i].portrait;
    ExpectRect(rects[i]->WorldRect(), e.x, e.y, e.width, e.height);
  }
  Screen::SetSize(960, 960);
  Frames(1);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const Rect& e = cases[i].square;
    ExpectRect(rects[i]->WorldRect(), e.x, e.y, e.width, e.height);
    // The anchored position is what stays put.
    EXPECT_EQ(rects[i]->anchoredPosition(), cases[i].anchored);
  }
}

// The parent is centred at (320, 430) and 150 pixels wide, so its top-left corner is at (245,
// 505). The child's offset of (10, -10) units puts its own top-left corner at (250, 500), which is
// y 475 at its lower edge.
TEST_F(LayoutTest, NestedRectanglesAnchorToTheirParent) {
  auto& parent = Widget("parent", {300, 300}, {100, -100});
  auto& child = Widget("child", {50, 50}, {10, -10}, &parent.gameObject());
  child.SetAnchors({0, 1}, {0, 1});
  child.SetPivot({0, 1});
  Canvas::ForceUpdateCanvases();
  ExpectRect(child.WorldRect(), 250, 475, 25, 25);
  parent.SetSizeDelta({400, 400});  // the top-left corner moves out by 50 units each way
  Canvas::ForceUpdateCanvases();
  ExpectRect(child.WorldRect(), 225, 500, 25, 25);
}

TEST_F(LayoutTest, DirectTransformWritesBecomeTheAnchoredPosition) {
  auto& rt = Widget("w", {100, 100});
  rt.SetAnchors({1, 1}, {1, 1});
  // The reference point is the canvas's top-right corner, (540, 960) units from its centre.
  rt.transform().SetLocalPosition({500.f, 900.f, 3.f});
  // Local position minus reference point: 500 - 540 = -40 and 900 - 960 = -60.
  EXPECT_EQ(rt.anchoredPosition(), Vector2(-40.f, -60.f));
  Screen::SetSize(960, 960);  // the canvas becomes 1920 units wide
  Frames(1);
  // The anchored position is kept and the local one recomputed: 960 - 40 = 920 across, while the
  // height in units has not changed. The z written by hand must survive this.
  EXPECT_EQ(Vector2(rt.transform().localPosition()), Vector2(920.f, 900.f));
  EXPECT_FLOAT_EQ(rt.transform().localPosition().z, 3.f);
}

// The effective width is the larger of the own size and the minimum, and a disabled element counts
// for nothing. It is read straight after each setter, with no canvas update in between.
TEST_F(LayoutTest, LayoutElementMinimumWidthWidensTheRectangle) {
  auto& rt = Widget("label", {100, 50});
  auto& le = rt.gameObject().AddComponent<LayoutElement>();
  le.SetMinWidth(280.f);
  EXPECT_FLOAT_EQ(rt.rect().width, 280.f);
  le.SetMinWidth(40.f);  // below the own size: no effect
  EXPECT_FLOAT_EQ(rt.rect().width, 100.f);
  le.SetEnabled(false);
  le.SetMinWidth(500.f);
  EXPECT_FLOAT_EQ(rt.rect().width, 100.f);
}

// Padding moves a to 120 + 5 = 125. It is 50 wide and spacing adds 10, so b starts at 185; the
// minimum of 150 units makes b 75 wide, so c starts at 270. The inactive child takes no room:
// counted, it would push c another 260 pixels to the right.
TEST_F(LayoutTest, HorizontalGroupPlacesChildrenBySizeAndMinimum) {
  auto& row = Widget("row", {600, 100});
  auto& group = row.gameObject().AddComponent<HorizontalLayoutGroup>();
  group.SetPadding({10, 0, 0, 0});
  group.SetSpacing(20);
  group.SetChildAlignment(TextAnchor::MiddleLeft);
  auto& a = Widget("a", {100, 50}, {}, &row.gameObject());
  auto& b = Widget("b", {80, 50}, {}, &row.gameObject());
  b.gameObject().AddComponent<LayoutElement>().SetMinWidth(150);
  auto& hidden = Widget("hidden", {500, 50}, {}, &row.gameObject());
  hidden.gameObject().SetActive(false);
  auto& c = Widget("c", {50, 50}, {}, &row.gameObject());
  Canvas::ForceUpdateCanvases();
  // The row's left edge is at 270 - 150 = 120 px; units are half pixels.
  ExpectRect(a.WorldRect(), 125, 467.5f, 50, 25);
  ExpectRect(b.WorldRect(), 185, 467.5f, 75, 25);
  ExpectRect(c.WorldRect(), 270, 467.5f, 25, 25);
}

TEST_F(LayoutTest, ScreenPointToLocalPointInRectangle) {
  auto& rt = Widget("w", {300, 300}, {100, -100});  // centred at (320, 430) px, 0.5 px per unit
  Canvas::ForceUpdateCanvases();
  struct Case {
    Vector2 screen, local;
  } cases[] = {{{320, 430}, {0, 0}}, {{245, 355}, {-150, -150}}, {{400, 430}, {160, 0}}};
  // A point is its distance from the centre divided by 0.5, so 245 gives (245 - 320) / 0.5 = -150.
  // The last case lies outside the rectangle at 160 and is still converted, because the conversion
  // does not test containment.
  for (const auto& c : cases) {
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, c.screen, nullptr, local));
    EXPECT_NEAR(local.x, c.local.x, 1e-3f);
    EXPECT_NEAR(local.y, c.local.y, 1e-3f);
  }
  // The half width is 150 units: 390 is 140 units from the centre and inside, 396 is 152 and
  // outside.
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {390, 500}));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {396, 430}));

  // A quarter turn: the local x axis points up the screen.
  rt.transform().SetLocalRotation(Euler(0, 0, 90));
  Vector2 local;
  // Ten pixels to the right are 20 units, and after the turn the local y axis points left, hence
  // -20.
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {330, 430}, nullptr, local));
  EXPECT_NEAR(local.x, 0.f, 1e-3f);
  EXPECT_NEAR(local.y, -20.f, 1e-3f);

  // With a zero scale many local points share one screen point, so there is no answer and the call
  // must report failure.
  rt.transform().SetLocalScale({0, 0, 1});
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {330, 430}, nullptr, local));
}

}  // namespace

// The pass hands each rectangle down to the children it places: a band
// stretched along its panel's top, widened by its minimum, places a corner
// widget at its own bottom-right; a widget under an object without a
// rectangle stands at its anchored position from that object.
TEST_F(LayoutTest, APassPlacesEachWidgetInsideItsParentsRectangleOfThatPass) {
  Screen::SetSize(540, 960);
  auto& panel = Widget("panel", {-80, -80});
  panel.SetAnchors({0, 0}, {1, 1});
  auto& band = Widget("band", {-100, 200}, {0, 0}, &panel.gameObject());
  band.SetAnchors({0, 1}, {1, 1});
  band.SetPivot({0, 1});
  auto& corner = Widget("corner", {50, 50}, {-10, 10}, &band.gameObject());
  corner.SetAnchors({1, 0}, {1, 0});
  corner.SetPivot({1, 0});
  GameObject& plain = Make("plain", &band.transform());
  auto& orphan = Widget("orphan", {20, 20}, {30, -40}, &plain);
  auto& minimum = band.gameObject().AddComponent<LayoutElement>();
  Canvas::ForceUpdateCanvases();
  struct Step {
    const char* name;
    int width, height;
    float minWidth;
    Rect band, corner;
  };
  const Step steps[] = {
      {"as built", 540, 960, 0.f, {20, 840, 450, 100}, {440, 845, 25, 25}},
      {"the band's minimum widens it", 540, 960, 1200.f, {20, 840, 600, 100}, {590, 845, 25, 25}},
      {"a square window widens the panel", 960, 960, 1200.f, {20, 840, 870, 100}, {860, 845, 25, 25}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    Screen::SetSize(step.width, step.height);
    minimum.SetMinWidth(step.minWidth);
    Canvas::ForceUpdateCanvases();
    ExpectRect(band.WorldRect(), step.band.x, step.band.y, step.band.width, step.band.height);
    ExpectRect(corner.WorldRect(), step.corner.x, step.corner.y, step.corner.width, step.corner.height);
    ExpectRect(orphan.WorldRect(), 30, 915, 10, 10);
  }
}

// A pass lays out again only the subtrees that changed or whose parent's
// rectangle did; the others keep their places, and the canvas's list of
// graphics stays in drawing order through many passes that each take part
// of it from the pass before.
TEST_F(LayoutTest, PartialPassesKeepEveryWidgetInPlaceAndTheGraphicsInOrder) {
  Screen::SetSize(540, 960);
  auto& b = ImageWidget("b", {100, 100}, {-200, 0});
  auto& b2 = ImageWidget("b2", {20, 20}, {0, 0}, &b.gameObject());
  auto& a = ImageWidget("a", {200, 100}, {0, 0});
  auto& a2 = ImageWidget("a2", {0, 0}, {0, 0}, &a.gameObject());
  a2.rectTransform().SetAnchors({0, 0}, {1, 1});
  auto& a3 = ImageWidget("a3", {20, 20}, {-10, -10}, &a2.gameObject());
  a3.rectTransform().SetAnchors({1, 1}, {1, 1});
  a3.rectTransform().SetPivot({1, 1});
  auto& c = ImageWidget("c", {50, 50}, {200, 0});
  struct Step {
    const char* name;
    std::function<void()> change;
    std::vector<std::string> drawn;
    Vector2 a3Local;  // 10 units in from the top-right corner of a2, which covers a
  };
  const std::vector<std::string> all = {"b", "b2", "a", "a2", "a3", "c"};
  const std::vector<std::string> withC2 = {"b", "b2", "a", "a2", "a3", "c", "c2"};
  const Step steps[] = {
      {"as built", [] {}, all, {90, 40}},
      {"b2 hidden", [&] { b2.gameObject().SetActive(false); }, {"b", "a", "a2", "a3", "c"}, {90, 40}},
      {"a moves",
       [&] {
         a.rectTransform().SetAnchoredPosition({0, 100});
       },
       {"b", "a", "a2", "a3", "c"},
       {90, 40}},
      {"a grows",
       [&] {
         a.rectTransform().SetSizeDelta({400, 200});
       },
       {"b", "a", "a2", "a3", "c"},
       {190, 90}},
      {"b2 shown", [&] { b2.gameObject().SetActive(true); }, all, {190, 90}},
      {"a2 hidden", [&] { a2.gameObject().SetActive(false); }, {"b", "b2", "a", "c"}, {190, 90}},
      {"a2 shown", [&] { a2.gameObject().SetActive(true); }, all, {190, 90}},
      {"an image added under c",
       [&] {
         ImageWidget("c2", {10, 10}, {0, 0}, &c.gameObject());
       },
       withC2,
       {190, 90}},
      {"a new screen size", [] { Screen::SetSize(960, 960); }, withC2, {190, 90}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    Canvas::ForceUpdateCanvases();
    std::vector<std::string> drawn;
    for (const Graphic* g : canvas->graphics()) drawn.push_back(g->gameObject().name());
    EXPECT_EQ(drawn, step.drawn);
    EXPECT_EQ(Vector2(a3.transform().localPosition()), step.a3Local);
  }
  // At 960x960 the canvas is 1920 units wide at half a pixel each, its centre
  // at (480, 480): a is 400x200 units 100 up, a2 covers it, a3 stands 10
  // units in from a2's top-right corner.
  ExpectRect(a.rectTransform().WorldRect(), 380, 480, 200, 100);
  ExpectRect(a2.rectTransform().WorldRect(), 380, 480, 200, 100);
  ExpectRect(a3.rectTransform().WorldRect(), 565, 565, 10, 10);
  ExpectRect(b2.rectTransform().WorldRect(), 375, 475, 10, 10);
  ExpectRect(c.rectTransform().WorldRect(), 567.5f, 467.5f, 25, 25);
}

// A canvas lays out again only after something below it changed, once for
// any number of changes and calls; what the pass itself writes is no change.
TEST_F(LayoutTest, ACanvasLaysOutOnlyAfterAChangeBelowIt) {
  RectTransform& panel = Widget("panel", {400, 300});
  RectTransform& item = Widget("item", {50, 50}, {10, 0}, &panel.gameObject());
  item.SetAnchors({1, 1}, {1, 1});  // follows the panel's top-right corner
  RectTransform& deep = Widget("deep", {10, 10}, {0, 0}, &item.gameObject());
  GameObject& other = Make("other canvas");
  other.AddComponent<Canvas>();
  RectTransform& outside = Widget("outside", {10, 10}, {0, 0}, &other);
  Canvas::ForceUpdateCanvases();
  struct Case {
    const char* name;
    void (*change)(RectTransform& panel, RectTransform& item, RectTransform& deep, RectTransform& outside);
    int passes;
  };
  const Case cases[] = {
      {"nothing", [](RectTransform&, RectTransform&, RectTransform&, RectTransform&) {}, 0},
      {"the same size again",
       [](RectTransform& p, RectTransform&, RectTransform&, RectTransform&) {
         p.SetSizeDelta({400, 300});
       },
       0},
      {"a widget in another canvas",
       [](RectTransform&, RectTransform&, RectTransform&, RectTransform& o) {
         o.SetSizeDelta({20, 20});
       },
       0},
      {"a new size",
       [](RectTransform& p, RectTransform&, RectTransform&, RectTransform&) {
         p.SetSizeDelta({500, 300});
       },
       1},
      {"a deep move",
       [](RectTransform&, RectTransform&, RectTransform& d, RectTransform&) {
         d.transform().SetLocalPosition({3, 0, 0});
       },
       1},
      {"a deep turn",
       [](RectTransform&, RectTransform&, RectTransform& d, RectTransform&) {
         d.transform().Rotate({0, 0, 10});
       },
       1},
      {"a child hidden",
       [](RectTransform&, RectTransform& i, RectTransform&, RectTransform&) { i.gameObject().SetActive(false); }, 1},
      {"the child shown",
       [](RectTransform&, RectTransform& i, RectTransform&, RectTransform&) { i.gameObject().SetActive(true); }, 1},
      {"a component added",
       [](RectTransform&, RectTransform&, RectTransform& d, RectTransform&) { d.gameObject().AddComponent<Image>(); },
       1},
      {"a minimum width",
       [](RectTransform&, RectTransform&, RectTransform& d, RectTransform&) {
         d.gameObject().AddComponent<LayoutElement>().SetMinWidth(40);
       },
       1},
      {"a child moved out",
       [](RectTransform&, RectTransform&, RectTransform& d, RectTransform& o) {
         d.transform().SetParent(&o.transform());
       },
       1},
      {"many changes at once",
       [](RectTransform& p, RectTransform& i, RectTransform&, RectTransform&) {
         p.SetSizeDelta({600, 300});
         i.SetAnchoredPosition({20, 0});
         i.transform().SetLocalScale({2, 2, 1});
       },
       1},
  };
  for (const Case& c : cases) {
    const int before = canvas->layoutPasses();
    c.change(panel, item, deep, outside);
    Canvas::ForceUpdateCanvases();
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(canvas->layoutPasses() - before, c.passes) << c.name;
  }
  // The pass that ran placed the item at the panel's new corner: 600 wide,
  // pivot in the middle, so the corner is 300 to the right; then 20 more.
  EXPECT_NEAR(item.transform().localPosition().x, 320.f, 0.01f);
  // A new screen size lays out again.
  const int before = canvas->layoutPasses();
  Screen::SetSize(Screen::width() * 2, Screen::height());
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(canvas->layoutPasses() - before, 1);
}
