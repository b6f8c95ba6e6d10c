// Panel, shape, image, label, scroll box, list box and image list.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "UiTestFiles.h"
#include "UiTestSupport.h"
#include "ui/ImageList.h"
#include "ui/ListBox.h"
#include "ui/ScrollBox.h"
#include "ui/StdControls.h"

namespace {

TEST(StandardControls, PanelShapeAndImagePaintWhereTheyShould) {
  auto form = MakeForm(200, 100);
  auto& panel = form->Own<TPanel>();
  panel.SetBounds(0, 0, 200, 100);
  panel.SetColor(clWhite);
  auto& box = panel.Own<TShape>();
  box.SetBounds(10, 10, 20, 20);
  box.Pen().Color = clRed;
  box.Brush().Color = clBlue;
  auto& line = panel.Own<TShape>();
  line.SetShape(stLine);
  line.SetBounds(40, 10, 30, 3);
  line.Pen().Color = clGreen;
  auto& image = panel.Own<TImage>();
  image.SetBounds(100, 10, 20, 20);
  image.SetCenter(true);
  TPicture picture;
  ASSERT_TRUE(picture.LoadFromFile(BesideTestProgram(L"pictures\\rgb.png")));  // 6 x 4
  image.SetPicture(picture);

  const TBitmap shot = PaintToBitmap(panel);
  EXPECT_EQ(PixelColor(shot, 10, 10), clRed) << "outline";
  EXPECT_EQ(PixelColor(shot, 29, 29), clRed);
  EXPECT_EQ(PixelColor(shot, 20, 20), clBlue) << "fill";
  EXPECT_EQ(PixelColor(shot, 30, 30), clWhite);
  EXPECT_EQ(PixelColor(shot, 55, 11), clGreen) << "line through the middle";
  EXPECT_EQ(PixelColor(shot, 55, 10), clWhite);
  EXPECT_EQ(PixelColor(shot, 110, 20), RgbHex(0xC8641E)) << "picture centred";
  EXPECT_EQ(PixelColor(shot, 106, 17), clWhite) << "left of the centred picture";
}

TEST(StandardControls, AnImageTakesClicksAndShowsItsHandCursor) {
  auto form = MakeForm(200, 100);
  form->SetBounds(0, 0, 200, 100);
  form->Show();
  auto& image = form->Own<TImage>();
  image.SetBounds(50, 20, 30, 30);
  image.SetCursor(crHandPoint);
  int clicks = 0;
  image.OnClick = [&] { ++clicks; };
  SendMessageW(form->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 30));
  SendMessageW(form->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(60, 30));
  EXPECT_EQ(clicks, 1);

  const TPoint screen = image.ClientToScreen({5, 5});
  SetCursorPos(screen.X, screen.Y);
  SendMessageW(form->Handle(), WM_SETCURSOR, WPARAM(form->Handle()),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
}

TEST(StandardControls, ALabelSizesItselfToItsTextAndDrawsIt) {
  auto form = MakeForm(300, 100);
  auto& panel = form->Own<TPanel>();
  panel.SetBounds(0, 0, 300, 100);
  panel.SetColor(clWhite);
  auto& label = panel.Own<TLabel>();
  label.SetLeft(10);
  label.Font().SetHeight(16);
  label.Font().SetColor(clBlack);
  label.SetCaption(L"WWWW");
  const int shortWidth = label.Width();
  label.SetCaption(L"WWWWWWWW");
  EXPECT_GT(label.Width(), shortWidth);
  EXPECT_GT(label.Height(), 10);

  const TBitmap shot = PaintToBitmap(panel);
  int inked = 0;
  for (int y = 0; y < label.Height(); ++y) {
    for (int x = 10; x < 10 + label.Width(); ++x) inked += PixelColor(shot, x, y) != clWhite;
  }
  EXPECT_GT(inked, 20);
  for (int y = 0; y < 100; ++y) EXPECT_EQ(PixelColor(shot, 5, y), clWhite) << "nothing outside";
}

TEST(StandardControls, ScrollBoxMovesItsContentByLinesAndStaysInRange) {
  auto form = MakeForm(300, 200);
  auto& box = form->Own<TScrollBox>();
  box.SetBounds(0, 0, 300, 200);
  auto& content = box.Own<TPanel>();
  content.SetBounds(0, 0, 250, 500);
  const int client = box.ClientHeight();
  EXPECT_EQ(box.Range(), 500);

  SendMessageW(box.Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(box.Position(), 16);
  EXPECT_EQ(content.Top(), -16);
  SendMessageW(box.Handle(), WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(box.Position(), 500 - client);
  SendMessageW(box.Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(box.Position(), 500 - client) << "no scrolling past the end";
  SendMessageW(box.Handle(), WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(content.Top(), -(500 - client - 16));
  SendMessageW(box.Handle(), WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(content.Top(), 0);
  SendMessageW(box.Handle(), WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(content.Top(), 0);
}

// Like the message box's list: the focus state never reaches the drawing.
class TNoFocusList : public TListBox {
 public:
  using TListBox::TListBox;

 protected:
  TOwnerDrawState ItemState(int index) const override {
    return TListBox::ItemState(index) & ~odFocused;
  }
};

TEST(StandardControls, OwnerDrawnListBoxDrawsVisibleRowsAndSelectsByClick) {
  auto form = MakeForm(300, 200);
  auto& list = form->Own<TNoFocusList>();
  list.SetBounds(0, 0, 200, 150);
  list.SetItemHeight(25);
  for (int i = 0; i < 10; ++i) list.Items().push_back(L"row " + std::to_wstring(i));
  list.ItemsChanged();
  struct TDrawn {
    int Index;
    int Top;
    TOwnerDrawState State;
  };
  std::vector<TDrawn> drawn;
  list.OnDrawItem = [&](int index, const TRect& rect, TOwnerDrawState state) {
    drawn.push_back({index, rect.Top, state});
  };
  SendMessageW(list.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 30));
  SendMessageW(list.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(10, 30));
  EXPECT_EQ(list.ItemIndex(), 1);

  PaintToBitmap(list);
  ASSERT_GE(drawn.size(), 6u);
  EXPECT_EQ(drawn[0].Index, 0);
  EXPECT_EQ(drawn[1].Top, 25);
  EXPECT_EQ(drawn[1].State, odSelected) << "selected, focus removed";
  EXPECT_EQ(drawn[2].State, 0);

  SendMessageW(list.Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(list.TopIndex(), 1);
  SendMessageW(list.Handle(), WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(list.TopIndex(), 10 - list.ClientHeight() / 25) << "stops at the last page";
  EXPECT_EQ(list.ItemAtPos({10, 0}), list.TopIndex());
}

TEST(ImageList, DrawsItsImagesWithAlphaAndDisabledInGrey) {
  TBitmap strip(32, 16, pf32bit);
  strip.SetAlphaFormat(afPremultiplied);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) strip.Pixel32(x, y) = 0xFFFF0000;   // opaque red
    for (int x = 16; x < 32; ++x) strip.Pixel32(x, y) = 0xFF0000FF;  // opaque blue
  }
  strip.Pixel32(0, 0) = 0;  // one transparent pixel
  TImageList images;
  EXPECT_EQ(images.AddStrip(strip), 0);
  ASSERT_EQ(images.Count(), 2);

  TBitmap target(40, 20, pf32bit);
  target.Canvas().Brush.Color = clWhite;
  target.Canvas().FillRect(TRect::Bounds(0, 0, 40, 20));
  images.Draw(target.Canvas(), 0, 0, 0);
  images.Draw(target.Canvas(), 20, 0, 1, false);
  images.Draw(target.Canvas(), 0, 0, 7);  // out of range: nothing
  GdiFlush();
  EXPECT_EQ(PixelColor(target, 0, 0), clWhite);
  EXPECT_EQ(PixelColor(target, 5, 5), clRed);
  const TColor disabled = PixelColor(target, 25, 5);
  EXPECT_EQ(disabled & 0xFF, (disabled >> 8) & 0xFF) << "grey";
  EXPECT_EQ(disabled & 0xFF, (disabled >> 16) & 0xFF);
  EXPECT_NEAR(int(disabled & 0xFF), (85 * 128 + 255 * 127) / 255, 2) << "half over white";
}

}  // namespace
