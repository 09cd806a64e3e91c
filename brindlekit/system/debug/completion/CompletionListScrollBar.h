#pragma once
// The bar beside the completion rows: a track and a handle whose height and
// place show which part of the candidates the rows show.
#include <cstdint>

#include "display/Bitmap.h"
#include "display/Sprite.h"

namespace brindlekit {

class CompletionListScrollBar : public display::Sprite {
 public:
  static constexpr uint32_t BG_COLOR = 0xFF444444;
  static constexpr uint32_t HANDLE_COLOR = 0xFF222222;

  CompletionListScrollBar(int32_t x, int32_t y, int32_t width, int32_t height);

  rt::Ref<display::Bitmap> handle;

  void updateHandle(int32_t firstVisible, int32_t itemCount, int32_t rowCount);

 private:
  rt::Ref<display::Bitmap> track_;
};

}  // namespace brindlekit
