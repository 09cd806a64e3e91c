/*
 * Asks the desktop over D-Bus where to save a file and folds every outcome into one answer value.
 * `choose` connects, subscribes, sends the call and hands the request's handle to `awaitResponse`,
 * which blocks until the matching signal comes or `stop` is set; `answerOf` then reads the signal
 * and `pathFromUri` turns its URI into a path. Trouble up to the call's reply is answered as
 * unavailable, trouble after it as failed. The request counter is the only state here that
 * outlives a call.
 */
#include "host/PortalFileChooser.h"

#include <dbus/dbus.h>

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <memory>
#include <vector>

namespace host {

namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kChooserInterface = "org.freedesktop.portal.FileChooser";
constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";
// The longest a single wait for the bus lasts, and so about how long a set `stop` can go
// unnoticed.
constexpr int kPollMs = 100;

// libdbus wants a private connection closed before its last reference is dropped; a shared one
// must not be closed like this.
struct ConnectionCloser {
  void operator()(DBusConnection* connection) const {
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
  }
};
using Connection = std::unique_ptr<DBusConnection, ConnectionCloser>;

struct MessageUnref {
  void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};
using Message = std::unique_ptr<DBusMessage, MessageUnref>;

// A libdbus error that frees itself.
struct BusError {
  DBusError error;
  BusError() { dbus_error_init(&error); }
  ~BusError() { dbus_error_free(&error); }
  bool isSet() const { return dbus_error_is_set(&error); }
  std::string text() const { return std::string(error.name ? error.name : "") + ": " + (error.message ? error.message : ""); }
};

// Adds one string-to-variant entry to an open a{sv} array. Containers are closed innermost first,
// and the basic appends take the address of the `char*`, which is why `text` is a variable.
void appendStringEntry(DBusMessageIter& dict, const char* key, const std::string& value) {
  DBusMessageIter entry, variant;
  const char* text = value.c_str();
  dbus_message_iter_open_container(&dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
  dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
  dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "s", &variant);
  dbus_message_iter_append_basic(&variant, DBUS_TYPE_STRING, &text);
  dbus_message_iter_close_container(&entry, &variant);
  dbus_message_iter_close_container(&dict, &entry);
}

Message saveFileCall(const std::string& title, const std::string& suggestedName, const std::string& token) {
  Message call(dbus_message_new_method_call(kPortalName, kPortalPath, kChooserInterface, "SaveFile"));
  DBusMessageIter args, options;
  const char* parentWindow = "";
  const char* titleText = title.c_str();
  dbus_message_iter_init_append(call.get(), &args);
  dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &parentWindow);
  dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &titleText);
  dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &options);
  // The portal builds the request's object path from this token, so `requestPath` can work it out
  // before the reply.
  appendStringEntry(options, "handle_token", token);
  appendStringEntry(options, "current_name", suggestedName);
  dbus_message_iter_close_container(&args, &options);
  return call;
}

// The first URI of the Response's results ("uris": a list of strings), "" when none.
std::string firstUri(DBusMessageIter& results) {
  if (dbus_message_iter_get_arg_type(&results) != DBUS_TYPE_ARRAY) return "";
  DBusMessageIter dict;
  for (dbus_message_iter_recurse(&results, &dict); dbus_message_iter_get_arg_type(&dict) == DBUS_TYPE_DICT_ENTRY;
       dbus_message_iter_next(&dict)) {
    DBusMessageIter entry, variant, uris;
    const char* key = nullptr;
    dbus_message_iter_recurse(&dict, &entry);
    if (dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_STRING) continue;
    dbus_message_iter_get_basic(&entry, &key);
    if (std::string(key) != "uris" || !dbus_message_iter_next(&entry)) continue;
    dbus_message_iter_recurse(&entry, &variant);
    if (dbus_message_iter_get_arg_type(&variant) != DBUS_TYPE_ARRAY) continue;
    dbus_message_iter_recurse(&variant, &uris);
    if (dbus_message_iter_get_arg_type(&uris) != DBUS_TYPE_STRING) continue;
    const char* uri = nullptr;
    dbus_message_iter_get_basic(&uris, &uri);
    // `uri` points into the message; returning a std::string copies it before the message is
    // freed.
    return uri;
  }
  return "";
}

FileChooserAnswer answerOf(DBusMessage* response) {
  DBusMessageIter args;
  if (!dbus_message_iter_init(response, &args) || dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_UINT32) {
    return FileChooserAnswer::failed("the file-chooser portal sent a malformed answer");
  }
  dbus_uint32_t code = 0;
  dbus_message_iter_get_basic(&args, &code);
  if (code == 1) return FileChooserAnswer::cancelled();
  if (code != 0) return FileChooserAnswer::failed("the file-chooser portal ended the dialog with an error");
  dbus_message_iter_next(&args);
  const std::string uri = firstUri(args);
  const std::string path = PortalFileChooser::pathFromUri(uri);
  if (path.empty()) return FileChooserAnswer::failed("the file-chooser portal chose no local file (\"" + uri + "\")");
  return FileChooserAnswer::chosen(path);
}

void closeRequest(DBusConnection* connection, const std::string& handle) {
  Message close(dbus_message_new_method_call(kPortalName, handle.c_str(), kRequestInterface, "Close"));
  dbus_message_set_no_reply(close.get(), TRUE);
  dbus_connection_send(connection, close.get(), nullptr);
  // No reply is awaited and the connection is closed soon after, so the flush is what gets the
  // message out.
  dbus_connection_flush(connection);
}

// Waits for the Response signal of the request object `handle`.
FileChooserAnswer awaitResponse(DBusConnection* connection, const std::string& handle, const std::atomic<bool>& stop) {
  while (!stop.load()) {
    if (!dbus_connection_read_write(connection, kPollMs)) {
      return FileChooserAnswer::failed("the session bus closed while the dialog was open");
    }
    // One read may bring several messages, so the queue is emptied before waiting again. The
    // subscription names no path, so a Response counts only when its path equals `handle`; the
    // rest are dropped.
    while (DBusMessage* raw = dbus_connection_pop_message(connection)) {
      Message message(raw);
      const char* path = dbus_message_get_path(raw);
      if (dbus_message_is_signal(raw, kRequestInterface, "Response") && path && handle == path) return answerOf(raw);
    }
  }
  closeRequest(connection, handle);
  return FileChooserAnswer::cancelled();
}

// The byte of a "%XX" escape's two hex digits, none when they are not two hex digits.
std::optional<char> escapedByte(std::string_view digits) {
  // Both digits are checked first because from_chars stops at the first bad character: "4G" would
  // pass as 4. The casts keep isxdigit from getting a negative char, which is undefined.
  if (digits.size() != 2 || !std::isxdigit(static_cast<unsigned char>(digits[0])) ||
      !std::isxdigit(static_cast<unsigned char>(digits[1]))) {
    return std::nullopt;
  }
  unsigned value = 0;
  std::from_chars(digits.data(), digits.data() + 2, value, 16);
  return static_cast<char>(value);
}

}  // namespace

std::string PortalFileChooser::sessionBusAddress() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return address ? address : "";
}

// For example ":1.42" and "t1" give "/org/freedesktop/portal/desktop/request/1_42/t1": the leading
// colon goes and dots become underscores, since an object path allows neither.
std::string PortalFileChooser::requestPath(const std::string& uniqueName, const std::string& token) {
  std::string sender = uniqueName.empty() || uniqueName[0] != ':' ? uniqueName : uniqueName.substr(1);
  for (char& c : sender) {
    if (c == '.') c = '_';
  }
  return std::string(kPortalPath) + "/request/" + sender + "/" + token;
}

std::string PortalFileChooser::pathFromUri(const std::string& uri) {
  const std::string scheme = "file://";
  if (uri.compare(0, scheme.size(), scheme) != 0) return "";
  const size_t pathStart = uri.find('/', scheme.size());
  if (pathStart != scheme.size()) return "";  // "file://host/..." names another machine
  std::string path;
  for (size_t i = pathStart; i < uri.size(); ++i) {
    if (uri[i] != '%') {
      path += uri[i];
      continue;
    }
    // substr cuts short at the end, so a trailing "%4" yields one digit and is refused. An escaped
    // NUL is refused too: it would end the path early in C calls.
    const std::optional<char> decoded = escapedByte(std::string_view(uri).substr(i + 1, 2));
    if (!decoded || *decoded == '\0') return "";
    path += *decoded;
    i += 2;
  }
  return path;
}

FileChooserAnswer PortalFileChooser::choose(const std::string& busAddress, const std::string& title,
                                            const std::string& suggestedName, const std::atomic<bool>& stop) {
  dbus_threads_init_default();
  // libdbus wants an unset error at each call; this one can be reused because every failure that
  // sets it leads to a return.
  BusError error;
  // Private, so the messages popped later are this dialog's alone and closing it affects no other
  // user of libdbus.
  Connection connection(dbus_connection_open_private(busAddress.c_str(), &error.error));
  if (!connection) return FileChooserAnswer::unavailable("the session bus cannot be reached: " + error.text());
  // With this on, libdbus would exit the whole process when the bus goes away.
  dbus_connection_set_exit_on_disconnect(connection.get(), FALSE);
  if (!dbus_bus_register(connection.get(), &error.error)) {
    return FileChooserAnswer::unavailable("the session bus refused the connection: " + error.text());
  }
  // Shared by all calls and atomic, so dialogs on different threads get different tokens.
  static std::atomic<int> requests{0};
  const std::string token = "beatwick" + std::to_string(++requests);
  const std::string expected = requestPath(dbus_bus_get_unique_name(connection.get()), token);
  // Subscribed before the call, so a quick answer is not missed.
  const std::string rule = std::string("type='signal',interface='") + kRequestInterface + "',member='Response'";
  // Passing an error makes this call wait for the bus's reply, so a refusal shows in `error`
  // before SaveFile is sent.
  dbus_bus_add_match(connection.get(), rule.c_str(), &error.error);
  if (error.isSet()) return FileChooserAnswer::unavailable("the session bus refused the subscription: " + error.text());

  Message call = saveFileCall(title, suggestedName, token);
  // The reply brings only the request's handle; the choice comes later as a signal. `stop` is not
  // looked at during this wait.
  Message reply(dbus_connection_send_with_reply_and_block(connection.get(), call.get(), DBUS_TIMEOUT_USE_DEFAULT,
                                                          &error.error));
  if (!reply) return FileChooserAnswer::unavailable("the file-chooser portal did not answer: " + error.text());
  const char* handle = nullptr;
  if (!dbus_message_get_args(reply.get(), &error.error, DBUS_TYPE_OBJECT_PATH, &handle, DBUS_TYPE_INVALID)) {
    return FileChooserAnswer::failed("the file-chooser portal sent a malformed answer: " + error.text());
  }
  return awaitResponse(connection.get(), handle ? handle : expected, stop);
}

}  // namespace host
