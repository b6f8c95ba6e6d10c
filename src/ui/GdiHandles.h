// Owners for the GDI and window resources the class library holds, and the scopes of a DC.
#pragma once

#include <windows.h>

#include <utility>

#include "platform/win32/UniqueHandle.h"
#include "platform/win32/Win32Handles.h"

template <typename T>
using TGdiObject = TUniqueHandle<T, DeleteObject>;
using TBitmapHandle = TGdiObject<HBITMAP>;
using TFontHandle = TGdiObject<HFONT>;
using TBrushHandle = TGdiObject<HBRUSH>;
using TPenHandle = TGdiObject<HPEN>;
using TRegionHandle = TGdiObject<HRGN>;
using TMemoryDc = TUniqueHandle<HDC, DeleteDC>;
using TWindowHandle = TUniqueHandle<HWND, DestroyWindow>;

// A window's device context (its client area, with WholeWindow its frame too, with OverChildren
// its client area not clipped by its child windows), released to its window.
class TWindowDc {
 public:
  enum TArea { ClientArea, WholeWindow, OverChildren };
  explicit TWindowDc(HWND window, TArea area = ClientArea)
      : FWindow(window),
        FDc(area == WholeWindow    ? GetWindowDC(window)
            : area == OverChildren ? GetDCEx(window, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS)
                                   : GetDC(window)) {}
  TWindowDc(const TWindowDc&) = delete;
  TWindowDc& operator=(const TWindowDc&) = delete;
  ~TWindowDc() {
    if (FDc) ReleaseDC(FWindow, FDc);
  }
  HDC Get() const { return FDc; }

 private:
  HWND FWindow;
  HDC FDc;
};

// Selects an object into a DC for a scope and puts the previous one back.
class TSelectObject {
 public:
  TSelectObject(HDC dc, HGDIOBJ object) : FDc(dc), FOld(SelectObject(dc, object)) {}
  TSelectObject(const TSelectObject&) = delete;
  TSelectObject& operator=(const TSelectObject&) = delete;
  ~TSelectObject() {
    if (FOld) SelectObject(FDc, FOld);
  }

 private:
  HDC FDc;
  HGDIOBJ FOld;
};

// BeginPaint / EndPaint for a scope.
class TPaintScope {
 public:
  explicit TPaintScope(HWND window) : FWindow(window) { FDc = BeginPaint(window, &FPaint); }
  TPaintScope(const TPaintScope&) = delete;
  TPaintScope& operator=(const TPaintScope&) = delete;
  ~TPaintScope() { EndPaint(FWindow, &FPaint); }
  HDC Dc() const { return FDc; }

 private:
  HWND FWindow;
  PAINTSTRUCT FPaint{};
  HDC FDc;
};

// SaveDC / RestoreDC for a scope.
class TSavedDc {
 public:
  explicit TSavedDc(HDC dc) : FDc(dc), FState(SaveDC(dc)) {}
  TSavedDc(const TSavedDc&) = delete;
  TSavedDc& operator=(const TSavedDc&) = delete;
  ~TSavedDc() {
    if (FState) RestoreDC(FDc, FState);
  }

 private:
  HDC FDc;
  int FState;
};
