/*
 * Finds a window's DPI and the system message font scaled to it, then builds a LayoutMeasure from
 * that font. The per-DPI calls are looked up at run time, each with a fallback to the screen's
 * DPI. MeasureIn's text_width lambda keeps the raw font handle, so the font must outlive every
 * call to it.
 */
#include "batch_window/win32/message_font.h"

#include <string>

#include "ui/win32/gbk_wide.h"

namespace vq::batch {
namespace {

using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
using SystemParametersInfoForDpiCall = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);

// Newer systems only: looked up, so that the program still starts where they are missing.
template <typename Call>
Call User32Call(const char* name) {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (user32 == nullptr) return nullptr;
  // Null when user32 lacks the export, which each caller tests before calling; the cast goes
  // through void* to convert the FARPROC.
  return reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

int SystemDpi() {
  const win32::WindowDc screen(nullptr);
  // Falls back to 96 when there is no screen DC or it reports zero.
  const int dpi = screen.get() != nullptr ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
  return dpi > 0 ? dpi : 96;
}

}  // namespace

int WindowDpi(HWND window) {
  if (const auto call = User32Call<GetDpiForWindowCall>("GetDpiForWindow")) {
    // A zero result, such as for an invalid window, falls through to the system DPI.
    if (const UINT dpi = call(window); dpi > 0) return static_cast<int>(dpi);
  }
  return SystemDpi();
}

win32::UniqueGdi<HFONT> MessageFont(int dpi) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  bool at_dpi = false;
  if (const auto call = User32Call<SystemParametersInfoForDpiCall>("SystemParametersInfoForDpi")) {
    at_dpi =
        call(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, static_cast<UINT>(dpi)) != FALSE;
  }
  if (!at_dpi) {
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) == FALSE) {
      return win32::UniqueGdi<HFONT>(nullptr);
    }
    // The system's metrics are at the system's DPI.
    metrics.lfMessageFont.lfHeight = MulDiv(metrics.lfMessageFont.lfHeight, dpi, SystemDpi());
  }
  return win32::UniqueGdi<HFONT>(CreateFontIndirectW(&metrics.lfMessageFont));
}

LayoutMeasure MeasureIn(HFONT font, int dpi) {
  LayoutMeasure measure;
  measure.dpi = dpi;
  {
    const win32::WindowDc screen(nullptr);
    const win32::SelectedObject selected(screen.get(), font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen.get(), &metrics);
    // The inner scope releases the screen DC right after reading the line height.
    measure.line_height = metrics.tmHeight;
  }
  // Each call gets and releases its own screen DC, so the measure holds no DC between calls.
  measure.text_width = [font](const Text& text) {
    const std::wstring wide = WideFromGbk(text);
    const win32::WindowDc screen(nullptr);
    const win32::SelectedObject selected(screen.get(), font);
    SIZE extent{};
    GetTextExtentPoint32W(screen.get(), wide.c_str(), static_cast<int>(wide.size()), &extent);
    return static_cast<int>(extent.cx);
  };
  return measure;
}

}  // namespace vq::batch
