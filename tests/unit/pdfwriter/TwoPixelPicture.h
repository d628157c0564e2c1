// The two-pixel picture (black, white) that the tests draw with SRCAND.
#pragma once
#include <windows.h>

#include <cstdint>

struct TwoPixelPicture {
  BITMAPINFO info = {};
  uint8_t bits[8] = {0, 0, 0, 255, 255, 255, 0, 0};
  TwoPixelPicture() {
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biHeight = 1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
  }
};
