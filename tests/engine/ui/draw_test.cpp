/*
 * Builds a few elements on a canvas, runs a frame and checks the vertices, indices and commands
 * that the frame left in the shared draw list. Changes to an element or to the pointer show up in
 * that list after the next Frame(), so a test alternates between setting state and running a
 * frame. Geometry is judged by covered area, by the first vertices of a quad, or by counts at four
 * vertices and six indices a quad. Text and label tests also compare the image pointer and its
 * version to tell a reused raster from a new one.
 */
#include "platform/image_data.h"
#include "ui_fixture.h"

#include <cmath>

namespace pl::testing {
namespace {

using DrawTest = UiTest;

// Adds up the triangles drawn with one image, taking half the cross product of two edges for each.
// The absolute value makes winding irrelevant. Overlapping triangles count twice, so a total that
// matches the rectangle also speaks against quads drawn over each other. The index count of a
// command has to be a multiple of three.
float areaOf(const UiDrawList& list, const ImageData* image) {
  float a = 0;
  for (const UiDrawCommand& c : list.commands) {
    if (c.image != image) continue;
    for (std::uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; i += 3) {
      const UiVertex& p = list.vertices[list.indices[i]];
      const UiVertex& q = list.vertices[list.indices[i + 1]];
      const UiVertex& r = list.vertices[list.indices[i + 2]];
      a += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
  }
  return a;
}

// The pixels are left alone: these tests use the size for texture coordinates and the pointer to
// pick out commands in areaOf.
std::shared_ptr<ImageData> picture(int w, int h) {
  auto img = std::make_shared<ImageData>(w, h);
  img->repeat = false;
  return img;
}

TEST_F(DrawTest, FilledImagesCoverTheirFractionOfTheRectangle) {
  auto pic = picture(8, 8);
  Image& im = Ui::CreateImage("timer", root(), {pic});
  Ui::Place(im, {0, 0}, {0, 0}, {100, 100}, {200, 120});
  im.type = Image::Type::Filled;
  // Expected covered area of the 200x120 rectangle. A pie follows the rectangle's edge,
  // so an eighth from the top is the triangle from the centre to the top edge at 45°.
  struct Case {
    Image::FillMethod method;
    int origin;
    float fill;
    float area;
  };
  // Straight fills are a plain share: 0.3 of 24000 is 7200. The eighth of a pie is a right
  // triangle with both legs 60, half the height, so 1800 and not 24000 / 8 = 3000.
  const Case cases[] = {
      {Image::FillMethod::Horizontal, 0, 0.3f, 7200},   {Image::FillMethod::Horizontal, 1, 0.75f, 18000},
      {Image::FillMethod::Vertical, 0, 0.5f, 12000},    {Image::FillMethod::Radial360, 2, 0.125f, 1800},
      {Image::FillMethod::Radial360, 0, 0.5f, 12000},   {Image::FillMethod::Radial360, 3, 0.999f, 24000},
      {Image::FillMethod::Radial360, 1, 0.f, 0},        {Image::FillMethod::Radial360, 2, 1.f, 24000},
  };
  for (const Case& c : cases) {
    im.fillMethod = c.method;
    im.fillOrigin = c.origin;
    im.fillAmount = c.fill;
    Frame();
    // The allowance grows with the area: 24000 gives 48.5, enough for the thin wedge that a 0.999
    // pie still lacks, while an empty fill may be off by 0.5 at most.
    EXPECT_NEAR(areaOf(FrameUiDrawList(), pic.get()), c.area, c.area * 0.002f + 0.5f)
        << static_cast<int>(c.method) << " origin " << c.origin << " fill " << c.fill;
  }
  // On a square, a pie's area is exactly its share at every eighth.
  Ui::Place(im, {0, 0}, {0, 0}, {100, 100}, {100, 100});
  im.fillMethod = Image::FillMethod::Radial360;
  // Half the side is 50, so each eighth is a triangle of 50 * 50 / 2 = 1250, the same whichever
  // edge it meets.
  for (int eighth = 1; eighth < 8; ++eighth) {
    im.fillAmount = eighth / 8.f;
    Frame();
    EXPECT_NEAR(areaOf(FrameUiDrawList(), pic.get()), 10000.f * eighth / 8, 1.f) << eighth;
  }
}

// A canvas left out of captures marks its commands, and only its own: a captured canvas
// drawn after it starts commands of its own even for the same image.
TEST_F(DrawTest, CommandsOfACanvasLeftOutOfCapturesAreMarked) {
  auto pic = picture(8, 8);
  GameObject& sign = Ui::CreateCanvas("sign", {1280, 720}, 5);
  sign.GetComponent<Canvas>()->shownInCaptures = false;
  GameObject& top = Ui::CreateCanvas("top", {1280, 720}, 9);
  // The squares share one image, so the image gives no reason to break a command between canvases.
  // The canvases draw in sorting order, which puts the unmarked one between two captured ones.
  for (Transform* parent : {&root(), &sign.transform(), &top.transform()})
    Ui::Place(Ui::CreateImage("square", *parent, {pic}), {0, 0}, {0, 0}, {100, 100}, {50, 50});
  Frame();
  const auto& commands = FrameUiDrawList().commands;
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_TRUE(commands[0].captured);
  EXPECT_FALSE(commands[1].captured);
  EXPECT_TRUE(commands[2].captured);
}

TEST_F(DrawTest, SlicedImageKeepsItsCornersAndScalesWithTheCanvas) {
  auto pic = picture(64, 64);
  Image& im = Ui::CreateImage("panel", root(), {pic, {16, 16, 16, 16}});
  // Passing borders is what selects the sliced type; the test doesn't set it.
  ASSERT_EQ(im.type, Image::Type::Sliced);
  Ui::Place(im, {0, 0}, {0, 0}, {0, 0}, {400, 100});
  Frame();
  const auto& v = FrameUiDrawList().vertices;
  // Nine quads; the bottom-left corner quad spans 16 pixels.
  EXPECT_EQ(FrameUiDrawList().indices.size(), 9u * 6u);
  // The first two vertices are the ends of the corner quad's bottom edge. At canvas scale 1 the
  // 16-texel border is 16 pixels wide, and its texture coordinate ends at 16 / 64 = 0.25.
  EXPECT_FLOAT_EQ(v[1].x - v[0].x, 16.f);
  EXPECT_FLOAT_EQ(v[1].u, 0.25f);
  EXPECT_NEAR(areaOf(FrameUiDrawList(), pic.get()), 400 * 100, 0.5f);
  SetScreen(640, 360);  // canvas scale 0.5
  Frame();
  EXPECT_FLOAT_EQ(FrameUiDrawList().vertices[1].x - FrameUiDrawList().vertices[0].x, 8.f);
  // Too small for its borders: the borders shrink to fit.
  Ui::Place(im, {0, 0}, {0, 0}, {0, 0}, {20, 20});
  Frame();
  // The canvas scale is still 0.5, so 20x20 units cover 10x10 pixels. Two unshrunk borders would
  // take 32 of the 20 units, and the overlapping quads would add up to more than 100.
  EXPECT_NEAR(areaOf(FrameUiDrawList(), pic.get()), 10 * 10, 0.01f);
}

// A middle band drawn in fewer pixels than it has texels samples only as many texels,
// from its middle: squeezing them all in picks a coarse mipmap level that bleeds the face
// past its edge (a seam at the ends of a low pill).
TEST_F(DrawTest, ASlicedMiddleBandNarrowerThanItsTexelsSamplesNoMoreTexelsThanPixels) {
  auto pic = picture(64, 64);
  Image& im = Ui::CreateImage("pill", root(), {pic, {16, 16, 16, 16}});
  Ui::Place(im, {0, 0}, {0, 0}, {0, 0}, {34, 34});  // 2 pixels for each 32-texel middle band
  Frame();
  const auto& v = FrameUiDrawList().vertices;
  ASSERT_EQ(v.size(), 9u * 4u);
  for (int q = 0; q < 9; ++q) {
    // The minimums start at 1 and the maximums at 0, the far ends of the texture range, so the
    // first vertex replaces them. Taking extremes also frees the check from the order of a quad's
    // corners.
    float u0 = 1, u1 = 0, v0 = 1, v1 = 0;
    for (int c = 0; c < 4; ++c) {
      const auto& p = v[static_cast<std::size_t>(q * 4 + c)];
      u0 = std::min(u0, p.u), u1 = std::max(u1, p.u), v0 = std::min(v0, p.v), v1 = std::max(v1, p.v);
    }
    // Quads come row by row, three to a row: quad 4 is the centre, quads 1 and 7 are the middle of
    // the bottom and top edges.
    const bool middleColumn = q % 3 == 1, middleRow = q / 3 == 1;
    // The middle band shows 2 of its 32 texels, a span of 2 / 64 instead of 0.5. Borders are drawn
    // at full size here and keep their 16 / 64.
    EXPECT_NEAR(u1 - u0, middleColumn ? 2.f / 64 : 0.25f, 1e-4f) << "quad " << q;
    EXPECT_NEAR(v1 - v0, middleRow ? 2.f / 64 : 0.25f, 1e-4f) << "quad " << q;
    // Centred on 0.5, the two texels run from 31 / 64 to 33 / 64.
    if (middleColumn) {
      EXPECT_NEAR((u0 + u1) / 2, 0.5f, 1e-4f) << "from the band's middle";
    }
  }
}

TEST_F(DrawTest, PreserveAspectFitsThePictureInside) {
  auto pic = picture(20, 10);
  Image& im = Ui::CreateImage("logo", root(), {pic});
  Ui::Place(im, {0, 0}, {0, 0}, {0, 0}, {100, 100});
  im.preserveAspect = true;
  Frame();
  const auto& v = FrameUiDrawList().vertices;
  ASSERT_EQ(v.size(), 4u);
  // The 20x10 picture grows by the smaller ratio, 100 / 20 = 5, to 100x50. The 50 units left over
  // in height are split evenly, so it spans 25 to 75; vertices 0 and 2 are opposite corners.
  EXPECT_FLOAT_EQ(v[0].y, 25.f);
  EXPECT_FLOAT_EQ(v[2].y, 75.f);
}

TEST_F(DrawTest, DrawingOrderFollowsTheHierarchyAndSkipsHiddenAndTransparent) {
  Image& a = Ui::CreateImage("a", root(), {}, {1, 0, 0, 1});
  Image& b = Ui::CreateImage("b", a.transform(), {}, {0, 1, 0, 1});
  Image& c = Ui::CreateImage("c", root(), {}, {0, 0, 1, 1});
  Frame();
  // One quad per image, so vertices 0, 4 and 8 start the three quads. A parent comes before its
  // child, and the child before the parent's next sibling.
  ASSERT_EQ(FrameUiDrawList().vertices.size(), 12u);
  EXPECT_EQ(FrameUiDrawList().vertices[0].color, a.color);
  EXPECT_EQ(FrameUiDrawList().vertices[4].color, b.color);
  EXPECT_EQ(FrameUiDrawList().vertices[8].color, c.color);
  EXPECT_EQ(FrameUiDrawList().commands.size(), 1u) << "plain colours share one command";
  // Deactivating the object takes its child out as well, and the remaining image is fully
  // transparent, so no geometry is left.
  a.gameObject().SetActive(false);
  c.color.a = 0;
  Frame();
  EXPECT_TRUE(FrameUiDrawList().vertices.empty());
  // A disabled image draws nothing but its children still do.
  a.gameObject().SetActive(true);
  a.SetEnabled(false);
  Frame();
  // The third image still has zero alpha, which leaves the child's quad alone.
  ASSERT_EQ(FrameUiDrawList().vertices.size(), 4u);
  EXPECT_EQ(FrameUiDrawList().vertices[0].color, b.color);
}

TEST_F(DrawTest, ButtonTintShowsThePress) {
  Button& b = Ui::CreateButton("b", root(), {}, "");
  Ui::Place(b, {0, 0}, {0, 0}, {0, 0}, {100, 100});
  InputFeed::SetPointer(true, 50, 50);
  Frame();
  EXPECT_EQ(FrameUiDrawList().vertices[0].color, b.colors.pressed);
  // Released but still over the button, so the tint goes to highlighted and not back to normal.
  InputFeed::SetPointer(false, 50, 50);
  Frame();
  EXPECT_EQ(FrameUiDrawList().vertices[0].color, b.colors.highlighted);
  // Being disabled takes precedence over the pointer, which hasn't moved off the button.
  b.interactable = false;
  Frame();
  EXPECT_EQ(FrameUiDrawList().vertices[0].color, b.colors.disabled);
}

TEST_F(DrawTest, TextIsPixelAlignedAtScreenResolutionAndBakedOnce) {
  Text& t = Ui::CreateText("missOrOutTxt", root(), "GOAL", 40, {1, 0.8f, 0, 1});
  // The fractional offset puts the text between pixels, so the whole-number checks below depend on
  // rounding.
  Ui::Place(t, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.3f, 0.2f}, {400, 100});
  Frame();
  ASSERT_EQ(FrameUiDrawList().commands.size(), 1u);
  const ImageData* img = FrameUiDrawList().commands[0].image;
  ASSERT_NE(img, nullptr);
  const auto& v = FrameUiDrawList().vertices;
  EXPECT_EQ(v[1].x - v[0].x, static_cast<float>(img->width)) << "one texel per pixel";
  EXPECT_EQ(v[0].x, std::round(v[0].x));
  EXPECT_EQ(v[0].y, std::round(v[0].y));
  // The same image with an unchanged version after another frame means the text was not rasterised
  // again.
  const std::uint64_t version = img->version;
  Frame();
  EXPECT_EQ(FrameUiDrawList().commands[0].image, img);
  EXPECT_EQ(img->version, version);
  // Twice the screen: twice the pixels.
  const int w = img->width;
  // The width was copied first because the image drawn after the resize need not be the same one.
  SetScreen(2560, 1440);
  Frame();
  EXPECT_NEAR(FrameUiDrawList().commands[0].image->width, 2 * w, 3);
  t.SetText("");
  Frame();
  EXPECT_TRUE(FrameUiDrawList().commands.empty());
}

TEST_F(DrawTest, APressedButtonShrinksWithoutRebakingItsLabel) {
  Button& b = Ui::CreateButton("b", root(), {}, "PLAY", 32);
  Ui::Place(b, {0, 0}, {0, 0}, {100, 100}, {200, 80});
  b.pressedScale = 0.9f;
  Frame();
  // The label is drawn after the button's face, so it is the last command, while vertices 0 and 1
  // belong to the face.
  const ImageData* label = FrameUiDrawList().commands.back().image;
  ASSERT_NE(label, nullptr);
  const std::uint64_t version = label->version;
  // This is the centre of the button: 100 + 200 / 2 across and 100 + 80 / 2 up. Pressed, the face
  // is 200 * 0.9 = 180 wide while the label keeps its raster.
  InputFeed::SetPointer(true, 200, 140);
  Frame();
  EXPECT_EQ(FrameUiDrawList().commands.back().image, label);
  EXPECT_EQ(label->version, version);
  const auto& v = FrameUiDrawList().vertices;
  EXPECT_NEAR(v[1].x - v[0].x, 180.f, 1e-3f) << "the button face is scaled about its centre";
  InputFeed::SetPointer(false, 200, 140);
  Frame();
  EXPECT_EQ(FrameUiDrawList().commands.back().image, label);
}

TEST_F(DrawTest, BestFitShrinksTextIntoItsRectangle) {
  Text& t = Ui::CreateText("lvlDescription", root(), "A long description that needs several lines", 40);
  Ui::Place(t, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 90});
  t.bestFit = true;
  Frame();
  const ImageData* img = FrameUiDrawList().commands.at(0).image;
  EXPECT_LE(img->width, 300);
  EXPECT_LE(img->height, 90);
  // The counter-check: at its full size the wrapped text is taller than 90, so the limits above
  // were met by shrinking.
  t.bestFit = false;
  Frame();
  EXPECT_GT(FrameUiDrawList().commands.at(0).image->height, 90);
}

}  // namespace
}  // namespace pl::testing
