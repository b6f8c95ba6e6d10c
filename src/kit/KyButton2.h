// The kit's flat push button: a rectangle with borders, caption, glyph and a counter bubble, or
// a circular badge with a ring. Colours fade between normal and hover; a press starts a wave.
#pragma once

#include <memory>
#include <string>

#include "kit/KyButton2Classes.h"
#include "kit/KyButton2Wnd.h"
#include "kit/KyControl.h"
#include "ui/Timer.h"

class TKyCustomButton2 : public TKyControl {
 public:
  explicit TKyCustomButton2(TWinControl* parent = nullptr);
  ~TKyCustomButton2() override;

  const KyButton2Classes::TKyLookAndFeel& LookAndFeel() const { return FLookAndFeel; }
  // An empty glyph picture keeps the glyph the button has.
  void SetLookAndFeel(const KyButton2Classes::TKyLookAndFeel& look);
  const KyButton2Classes::TKyBehavior& Behavior() const { return FBehavior; }
  void SetBehavior(const KyButton2Classes::TKyBehavior& behavior) {
    SetAndRepaint(FBehavior, behavior);
  }
  const std::wstring& Caption() const { return FCaption; }
  void SetCaption(const std::wstring& value);
  // The width the caption may take: the button's less its margins, glyph and bubble.
  int CaptionRoom();
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  void SetVisible(bool visible) override;
  TKyMouseState MouseState() const { return FMouseState; }
  void SetMouseState(TKyMouseState value);

  TTimer& MouseTimer() { return FMouseTimer; }
  int MouseTimerAlpha() const { return FMouseTimerAlpha; }
  void SetMouseTimerAlpha(int value) { FMouseTimerAlpha = value; }
  TTimer& WaveTimer() { return FWaveTimer; }
  int WaveTimerMinRadius() const { return FWaveTimerMinRadius; }
  void SetWaveTimerMinRadius(int value) { FWaveTimerMinRadius = value; }
  int WaveTimerMaxRadius() const { return FWaveTimerMaxRadius; }
  void SetWaveTimerMaxRadius(int value) { FWaveTimerMaxRadius = value; }
  void* Data = nullptr;

  // OnClick is the control's own (raised by the hook, not by the class library).
  TNotifyEvent OnDoubleClick;
  TNotifyEvent OnClickAnimationEnd;

  // One tick of each timer (the timers call them; tests may too).
  void MouseTimerTick();
  void WaveTimerTick();

 protected:
  void Paint() override;
  void Click() override {}
  void DblClick() override {}
  void MouseEnter() override;
  void MouseLeave() override;

 private:
  void Layout();
  bool GlyphAvailable(int& width, int& height);
  TBitmap GlyphBuffer();
  void DrawDisc(const KyButton2Classes::TKyStateColors& colors, int inset);
  void DrawWave();
  void DrawBorders();
  void DrawCaption();
  void DrawGlyph();
  void DrawBubble();

  KyButton2Classes::TKyLookAndFeel FLookAndFeel;
  KyButton2Classes::TKyBehavior FBehavior;
  TKyMouseState FMouseState = msNormal;
  std::unique_ptr<TKyButton2Wnd> FWndHandler;
  TColor FColor = clWhite;
  std::wstring FCaption;
  std::wstring FText;
  int FCaptionWidth = 0, FCaptionHeight = 0;
  bool FDrawGlyph = false;
  int FGlyphWidth = 0, FGlyphHeight = 0, FGlyphPosX = 0, FGlyphPosY = 0;
  bool FDrawBubble = false;
  int FBubblePosX = 0, FBubblePosY = 0;
  bool FDrawCaption = false, FDrawWave = false, FDrawBorder = false;
  TTimer FMouseTimer;
  int FMouseTimerAlpha = 0;
  TTimer FWaveTimer;
  int FWaveTimerMinRadius = 0;
  int FWaveTimerMaxRadius = 0;
  bool FTransparent = false;
  TRect FCaptionRect;
};

class TKyButton2 : public TKyCustomButton2 {
 public:
  using TKyCustomButton2::TKyCustomButton2;
};
