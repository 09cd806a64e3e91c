/*
 * Tells BkUI about each widget's destruction, so it can forget it.
 */
#include "brindlekit/addons/ui/interfaces/IBkUIWidget.h"

#include "brindlekit/addons/ui/BkUI.h"

namespace brindlekit {

IBkUIWidget::~IBkUIWidget() { BkUI::forgetFreedWidget(this); }

}  // namespace brindlekit
