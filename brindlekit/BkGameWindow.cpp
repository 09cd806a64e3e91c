/*
 * Builds the window, a stage of its size and the root sprite holding the game, blocks in the
 * application's loop, then takes the tree apart from the game outwards.
 */
#include "brindlekit/BkGameWindow.h"

#include "display/Lib.h"
#include "display/Sprite.h"
#include "display/Stage.h"
#include "display/StageHost.h"
#include "host/Application.h"
#include "host/Window.h"

namespace brindlekit {

int BkGameWindow::run(host::Application& application, const rt::Ref<BkGame>& game,
                      const host::WindowAttributes& attributes) {
  host::Window& window = application.createWindow(attributes);
  auto stage = rt::make<display::Stage>(window.width(), window.height(), application.frameRate());
  display::StageHost stageHost(application, stage);
  // The root is static and outlives this run, so a later run puts the same sprite on its new
  // stage.
  if (!display::Lib::current) display::Lib::current = rt::make<display::Sprite>();
  stage->addChild(display::Lib::current);
  // Adding the game to the stage starts it: first reset, first state, first resize.
  display::Lib::current->addChild(game);
  const int code = application.exec();
  // The game keeps a raw pointer to its stage, so it must leave, dropping its listeners, while the
  // stage still exists.
  display::Lib::current->removeChild(game);
  stage->removeChildren();
  return code;
}

}  // namespace brindlekit
