#pragma once
// The receiver of widget events and requests: the UI screens, the container
// and the tab menu. Events carry a fixed name, the widget that sent them, an
// event-specific value and the widget's parameter list.
#include <string>

#include "brindlekit/addons/ui/interfaces/IHasParams.h"
#include "runtime/Dynamic.h"

namespace brindlekit {

class IEventGetter {
 public:
  virtual ~IEventGetter() = default;
  virtual void getEvent(const std::string& name, const rt::Dynamic& sender, const rt::Dynamic& data,
                        const BkUIParams& params = nullptr) = 0;
  virtual rt::Dynamic getRequest(const std::string& name, const rt::Dynamic& sender, const rt::Dynamic& data,
                                 const BkUIParams& params = nullptr) = 0;
};

}  // namespace brindlekit
