// The videos by name: the cut-scene screen's flags and the handlers' state
// are read and cleared this way, and scripts reach the current handler and
// the letterbox through GlobalVideo.
#include "source/cutscene/CutsceneReflection.h"

#include "brindlekit/math/ReflectionArgs.h"
#include "runtime/ClassBuilder.h"
#include "source/cutscene/GameDimensions.h"
#include "source/cutscene/GlobalVideo.h"
#include "source/cutscene/VideoHandler.h"
#include "source/cutscene/VideoState.h"
#include "source/cutscene/WebmHandler.h"
#include "source/cutscene/WebmPlayer.h"
#include "source/shell/ShellReflection.h"

namespace beatwick {

namespace {

using namespace brindlekit::reflection_args;

// The null a script gets from a method without a result. The lambdas below write it after a comma,
// so the call runs first and its void result is dropped.
rt::Dynamic none() { return rt::Dynamic(); }

// GlobalVideo and GameDimensions have no instances; these stand for their classes.
class GlobalVideoClass : public rt::Object {};
class GameDimensionsClass : public rt::Object {};

// The path, the five state flags and the common operations of both handlers.
template <class H>
void addCommon(rt::ClassBuilder<H>& builder) {
  // The fields are bound through pointers to IVideoHandler members, so H has to derive from that
  // interface. The word template is needed because the builder's type depends on H; without it the
  // < would be read as a comparison. A call to source without an argument passes empty text.
  builder.template field<&IVideoHandler::vidPath>("vidPath")
      .template field<&IVideoHandler::stopped>("stopped")
      .template field<&IVideoHandler::restarted>("restarted")
      .template field<&IVideoHandler::played>("played")
      .template field<&IVideoHandler::ended>("ended")
      .template field<&IVideoHandler::paused>("paused")
      .method("source", [](H& h, rt::Args a) { return h.source(value<std::string>(a, 0, "")), none(); })
      .method("play", [](H& h, rt::Args) { return h.play(), none(); })
      .method("stop", [](H& h, rt::Args) { return h.stop(), none(); })
      .method("restart", [](H& h, rt::Args) { return h.restart(), none(); })
      .method("pause", [](H& h, rt::Args) { return h.pause(), none(); })
      .method("resume", [](H& h, rt::Args) { return h.resume(), none(); })
      .method("togglePause", [](H& h, rt::Args) { return h.togglePause(), none(); })
      .method("clearPause", [](H& h, rt::Args) { return h.clearPause(), none(); })
      .method("show", [](H& h, rt::Args) { return h.show(), none(); })
      .method("hide", [](H& h, rt::Args) { return h.hide(), none(); })
      .method("alpha", [](H& h, rt::Args) { return h.alpha(), none(); })
      .method("unalpha", [](H& h, rt::Args) { return h.unalpha(), none(); })
      .method("update", [](H& h, rt::Args a) { return h.update(number(a, 0)), none(); });
}

// The player's counts are read by name; writing them would only confuse the
// clock they follow, so the player alone changes them.
void registerWebmPlayer() {
  using P = WebmPlayer;
  // The accessors receive a plain rt::Object and static_cast it to P without a check, so they are
  // valid only for objects of this class. A property given nullptr as its setter has no way to be
  // written by name. The display properties convert the written value to the type their setter
  // takes, and a null name is stored as empty text.
  rt::ClassBuilder<P>("WebmPlayer")
      .constructor<>()
      .method("fuck",
              [](P& p, rt::Args a) {
                // Tested before the call, so a script that passes no reader gets an error saying
                // what was expected, and the player is not handed a null one.
                auto io = object<WebmIoFile>(a, 0);
                if (!io) throw rt::Error("fuck takes the reader of the video to open");
                return p.fuck(io, flag(a, 1)), none();
              })
      .method("play", [](P& p, rt::Args) { return p.play(), none(); })
      .method("stop", [](P& p, rt::Args a) { return p.stop(flag(a, 0)), none(); })
      .method("restart", [](P& p, rt::Args) { return p.restart(), none(); })
      .method("changePlaying", [](P& p, rt::Args a) { return p.changePlaying(flag(a, 0)), none(); })
      .method("removePause", [](P& p, rt::Args) { return p.removePause(), none(); })
      .accessor("renderedCount", [](rt::Object& o) { return rt::Dynamic(static_cast<P&>(o).renderedCount); }, nullptr)
      .accessor("wasHitOnce", [](rt::Object& o) { return rt::Dynamic(static_cast<P&>(o).wasHitOnce); }, nullptr)
      .accessor("droppedCount", [](rt::Object& o) { return rt::Dynamic(static_cast<P&>(o).droppedCount); }, nullptr)
      // The display-object properties the handlers and the cut-scene screen use.
      .accessor("visible", [](rt::Object& o) { return rt::Dynamic(static_cast<P&>(o).visible()); },
                [](rt::Object& o, const rt::Dynamic& v) { static_cast<P&>(o).setVisible(rt::fromDynamic<bool>(v)); })
      .accessor("alpha", [](rt::Object& o) { return rt::Dynamic(static_cast<P&>(o).alpha()); },
                [](rt::Object& o, const rt::Dynamic& v) { static_cast<P&>(o).setAlpha(rt::fromDynamic<double>(v)); })
      .accessor("x", [](rt::Object& o) { return rt::Dynamic(static_cast<P&>(o).x()); },
                [](rt::Object& o, const rt::Dynamic& v) { static_cast<P&>(o).setX(rt::fromDynamic<double>(v)); })
      .accessor("y", [](rt::Object& o) { return rt::Dynamic(static_cast<P&>(o).y()); },
                [](rt::Object& o, const rt::Dynamic& v) { static_cast<P&>(o).setY(rt::fromDynamic<double>(v)); })
      .accessor("width", [](rt::Object& o) { return rt::Dynamic(static_cast<P&>(o).width()); },
                [](rt::Object& o, const rt::Dynamic& v) { static_cast<P&>(o).setWidth(rt::fromDynamic<double>(v)); })
      .accessor("height", [](rt::Object& o) { return rt::Dynamic(static_cast<P&>(o).height()); },
                [](rt::Object& o, const rt::Dynamic& v) { static_cast<P&>(o).setHeight(rt::fromDynamic<double>(v)); })
      .accessor("name", [](rt::Object& o) { return rt::Dynamic(static_cast<P&>(o).name()); },
                [](rt::Object& o, const rt::Dynamic& v) { static_cast<P&>(o).setName(v.isNull() ? "" : v.toString()); });
}

// Registers the player along with its handler, which is why registerClasses has no separate call
// for WebmPlayer.
void registerWebmHandler() {
  registerWebmPlayer();
  using W = WebmHandler;
  // A named builder, not a chained temporary: addCommon takes it by non-const reference, and a
  // temporary cannot bind to that.
  rt::ClassBuilder<W> builder("WebmHandler");
  builder.constructor<>()
      .field<&W::webm>("webm")
      .field<&W::io>("io")
      .field<&W::initialized>("initialized")
      .method("makePlayer", [](W& w, rt::Args) { return w.makePlayer(), none(); })
      .method("updatePlayer", [](W& w, rt::Args) { return w.updatePlayer(), none(); })
      .method("onPlay", [](W& w, rt::Args) { return w.onPlay(), none(); })
      .method("onStop", [](W& w, rt::Args) { return w.onStop(), none(); })
      .method("onRestart", [](W& w, rt::Args) { return w.onRestart(), none(); })
      .method("onEnd", [](W& w, rt::Args) { return w.onEnd(), none(); });
  // Adds the path, flags and operations to the same class entry, after the members only this
  // handler has.
  addCommon(builder);
}

// The argument as it was passed, or null when the call gave fewer. The size is tested first, since
// indexing past the end of the arguments is not allowed.
rt::Dynamic arg(rt::Args a, size_t i) { return i < a.size() ? a[i] : rt::Dynamic(); }

// The callbacks that take an event go through arg, so a script may call them with no argument and
// the handler receives null. Here onPlay and onEnd are among them, while the WebmHandler methods
// of the same names take nothing.
void registerVideoHandler() {
  using V = VideoHandler;
  rt::ClassBuilder<V> builder("VideoHandler");
  builder.constructor<>()
      .field<&V::netStream>("netStream")
      .field<&V::video>("video")
      .field<&V::ignoreShit>("ignoreShit")
      .method("init1", [](V& v, rt::Args) { return v.init1(), none(); })
      .method("init2", [](V& v, rt::Args) { return v.init2(), none(); })
      .method("client_onMetaData", [](V& v, rt::Args a) { return v.client_onMetaData(arg(a, 0)), none(); })
      .method("netConnection_onNetStatus",
              [](V& v, rt::Args a) { return v.netConnection_onNetStatus(arg(a, 0)), none(); })
      .method("netStream_onAsyncError", [](V& v, rt::Args a) { return v.netStream_onAsyncError(arg(a, 0)), none(); })
      .method("onPlay", [](V& v, rt::Args a) { return v.onPlay(arg(a, 0)), none(); })
      .method("onEnd", [](V& v, rt::Args a) { return v.onEnd(arg(a, 0)), none(); })
      .method("onStop", [](V& v, rt::Args) { return v.onStop(), none(); })
      .method("onRestart", [](V& v, rt::Args) { return v.onRestart(), none(); });
  // Gives this class the same shared names as WebmHandler, so a script can drive whatever
  // GlobalVideo's get returns without asking which kind it is.
  addCommon(builder);
}

// Takes the base type, so one function serves getWebm, getVid and get. The null test comes before
// refOf, and a missing handler reaches the script as null.
rt::Dynamic handlerValue(rt::Object* handler) { return handler ? rt::Dynamic(rt::refOf(handler)) : none(); }

// GlobalVideo keeps its state in static members, so everything here is registered as static and
// the empty GlobalVideoClass only supplies the type for the builder. A script that writes one of
// these fields changes the value the C++ code reads too.
void registerGlobalVideo() {
  using G = GlobalVideo;
  rt::ClassBuilder<GlobalVideoClass>("GlobalVideo")
      .staticField<&G::webm>("webm")
      .staticField<&G::video>("video")
      .staticField<&G::isWebm>("isWebm")
      .staticField<&G::daAlpha1>("daAlpha1")
      .staticField<&G::daAlpha2>("daAlpha2")
      .staticMethod("setWebm", [](rt::Args a) { return G::setWebm(object<WebmHandler>(a, 0)), none(); })
      .staticMethod("getWebm", [](rt::Args) { return handlerValue(G::getWebm()); })
      .staticMethod("setVid", [](rt::Args a) { return G::setVid(object<VideoHandler>(a, 0)), none(); })
      .staticMethod("getVid", [](rt::Args) { return handlerValue(G::getVid()); })
      .staticMethod("get", [](rt::Args) { return handlerValue(G::get()); })
      .staticMethod("calc", [](rt::Args a) {
        // A call without an argument asks calc for 0. A result without a value becomes null, so a
        // script can tell it from an edge at 0.
        std::optional<double> edge = G::calc(value<int32_t>(a, 0, 0));
        return edge ? rt::Dynamic(*edge) : none();
      });
}

// Reads the size at each call, so a script sees the value of that moment and not a copy made at
// registration. Only getters are registered for the two sizes.
int32_t gameWidth() { return GameDimensions::width; }
int32_t gameHeight() { return GameDimensions::height; }

void registerVideoState() {
  using V = VideoState;
  rt::ClassBuilder<GameDimensionsClass>("GameDimensions")
      .staticAccessor<&gameWidth>("width")
      .staticAccessor<&gameHeight>("height");
  // Built by a factory because the constructor takes arguments, unlike the handlers above:
  // argument 0 is the source, empty when absent, and argument 1 the state object. MusicBeatState
  // is named as the base class for the registry.
  rt::ClassBuilder<V, MusicBeatState>("VideoState")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        return rt::make<V>(value<std::string>(a, 0, ""), object<brindlekit::BkState>(a, 1));
      })
      .field<&V::leSource>("leSource")
      .field<&V::transClass>("transClass")
      .field<&V::txt>("txt")
      .field<&V::fuckingVolume>("fuckingVolume")
      .field<&V::notDone>("notDone")
      .field<&V::vidSound>("vidSound")
      .field<&V::useSound>("useSound")
      .field<&V::soundMultiplier>("soundMultiplier")
      .field<&V::prevSoundMultiplier>("prevSoundMultiplier")
      .field<&V::videoFrames>("videoFrames")
      .field<&V::defaultText>("defaultText")
      .field<&V::doShit>("doShit")
      .field<&V::pauseText>("pauseText");
}

}  // namespace

// Makes the video classes known by name, and has to run before a script looks one of them up.
// Calling it again is harmless, since the first line returns once the handler is known.
void CutsceneReflection::registerClasses() {
  // WebmHandler stands for the whole group: when the registry already has it, none of the calls
  // below run. A class added to this group must therefore be registered below this test, and
  // WebmHandler must stay registered here for the test to work.
  if (rt::ClassRegistry::instance().classOf<WebmHandler>()) return;
  ShellReflection::registerClasses();
  registerWebmHandler();
  registerVideoHandler();
  registerGlobalVideo();
  registerVideoState();
}

}  // namespace beatwick
