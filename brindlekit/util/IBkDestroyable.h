#pragma once

namespace brindlekit {

// Something that drops the references it holds once it is no longer used.
// destroy() never frees memory somebody still points at: it only lets go.
class IBkDestroyable {
 public:
  virtual ~IBkDestroyable() = default;
  virtual void destroy() = 0;
};

}  // namespace brindlekit
