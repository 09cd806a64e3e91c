/*
 * Runs a small D-Bus service on a thread of its own, so it can answer while the test's thread is
 * busy. The constructor connects, claims the name and starts serve(), which passes each SaveFile
 * call to answer() and notes a Close. answer() replies first, and sendResponse() follows on the
 * same connection. The test looks in through ready(), suggestedName() and closed(), so what the
 * serving thread writes is either atomic or behind the mutex.
 */
#pragma once
// A stand-in for the desktop's file-chooser portal on a test bus: owns the
// portal's name, answers SaveFile with a request object and then sends that
// object's Response as the test set it up (a chosen URI, cancel, or error).
// It records what the dialog asked for and whether the request was closed.
#include <dbus/dbus.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace hosttest {

class StandInPortal {
 public:
  // Never still replies with a request handle but sends no Response, which leaves the request
  // open.
  enum class Answer { Choose, Cancel, Fail, Never };

  StandInPortal(const std::string& address, Answer answer, std::string uri = "")
      : answer_(answer), uri_(std::move(uri)) {
    dbus_threads_init_default();
    DBusError error;
    dbus_error_init(&error);
    // A private connection belongs to this object alone, which is what lets the destructor close
    // it; libdbus forbids closing a shared one.
    connection_ = dbus_connection_open_private(address.c_str(), &error);
    if (connection_ && dbus_bus_register(connection_, &error)) {
      // Without queueing, a name that is already taken fails at once: owned_ stays false, no
      // thread starts and ready() tells the test.
      owned_ = dbus_bus_request_name(connection_, "org.freedesktop.portal.Desktop", DBUS_NAME_FLAG_DO_NOT_QUEUE,
                                     &error) == DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
    }
    dbus_error_free(&error);
    if (owned_) thread_ = std::thread([this] { serve(); });
  }
  ~StandInPortal() {
    stop_ = true;
    // The thread uses the connection until it ends, so it is joined before the connection is
    // closed.
    if (thread_.joinable()) thread_.join();
    if (connection_) {
      dbus_connection_close(connection_);
      dbus_connection_unref(connection_);
    }
  }

  bool ready() const { return owned_; }
  std::string suggestedName() {
    std::lock_guard<std::mutex> lock(mutex_);
    return suggestedName_;
  }
  bool closed() const { return closed_; }

 private:
  void serve() {
    while (!stop_) {
      // Waits at most 20 ms for traffic, which bounds how long the destructor waits for an idle
      // loop to see stop_.
      dbus_connection_read_write(connection_, 20);
      while (DBusMessage* message = dbus_connection_pop_message(connection_)) {
        if (dbus_message_is_method_call(message, "org.freedesktop.portal.FileChooser", "SaveFile")) answer(message);
        if (dbus_message_is_method_call(message, "org.freedesktop.portal.Request", "Close")) closed_ = true;
        dbus_message_unref(message);
      }
    }
  }

  void answer(DBusMessage* call) {
    std::string token = "t";
    DBusMessageIter args, options;
    dbus_message_iter_init(call, &args);
    // SaveFile's arguments are parent window, title and options; two steps forward reach the
    // options dictionary.
    dbus_message_iter_next(&args);
    dbus_message_iter_next(&args);
    for (dbus_message_iter_recurse(&args, &options); dbus_message_iter_get_arg_type(&options) == DBUS_TYPE_DICT_ENTRY;
         dbus_message_iter_next(&options)) {
      DBusMessageIter entry, variant;
      const char* key = nullptr;
      const char* value = nullptr;
      dbus_message_iter_recurse(&options, &entry);
      dbus_message_iter_get_basic(&entry, &key);
      dbus_message_iter_next(&entry);
      dbus_message_iter_recurse(&entry, &variant);
      // Options of other types, such as booleans, are passed over: get_basic into a char pointer
      // is right only for a string.
      if (dbus_message_iter_get_arg_type(&variant) != DBUS_TYPE_STRING) continue;
      dbus_message_iter_get_basic(&variant, &value);
      std::lock_guard<std::mutex> lock(mutex_);
      if (std::string(key) == "handle_token") token = value;
      if (std::string(key) == "current_name") suggestedName_ = value;
    }
    // The request path is built from the caller's unique name without its colon and with dots as
    // underscores: ":1.42" with token "t" ends in "/1_42/t".
    std::string sender = dbus_message_get_sender(call) + 1;
    for (char& c : sender) c = c == '.' ? '_' : c;
    const std::string handle = "/org/freedesktop/portal/desktop/request/" + sender + "/" + token;
    const char* handlePath = handle.c_str();
    DBusMessage* reply = dbus_message_new_method_return(call);
    dbus_message_append_args(reply, DBUS_TYPE_OBJECT_PATH, &handlePath, DBUS_TYPE_INVALID);
    dbus_connection_send(connection_, reply, nullptr);
    dbus_message_unref(reply);
    // Sent after the reply, so the caller has the handle before the Response arrives for it.
    if (answer_ != Answer::Never) sendResponse(handle, dbus_message_get_sender(call));
    dbus_connection_flush(connection_);
  }

  void sendResponse(const std::string& handle, const char* destination) {
    DBusMessage* signal = dbus_message_new_signal(handle.c_str(), "org.freedesktop.portal.Request", "Response");
    dbus_message_set_destination(signal, destination);
    dbus_uint32_t code = answer_ == Answer::Choose ? 0 : answer_ == Answer::Cancel ? 1 : 2;
    DBusMessageIter args, results, entry, variant, uris;
    dbus_message_iter_init_append(signal, &args);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &code);
    // The dictionary is opened for every answer, empty unless a file was chosen, so the signal
    // keeps its signature of a code and a dictionary.
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &results);
    if (answer_ == Answer::Choose) {
      const char* key = "uris";
      const char* uri = uri_.c_str();
      dbus_message_iter_open_container(&results, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
      dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
      dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "as", &variant);
      dbus_message_iter_open_container(&variant, DBUS_TYPE_ARRAY, "s", &uris);
      dbus_message_iter_append_basic(&uris, DBUS_TYPE_STRING, &uri);
      dbus_message_iter_close_container(&variant, &uris);
      dbus_message_iter_close_container(&entry, &variant);
      dbus_message_iter_close_container(&results, &entry);
    }
    dbus_message_iter_close_container(&args, &results);
    dbus_connection_send(connection_, signal, nullptr);
    dbus_message_unref(signal);
  }

  Answer answer_;
  std::string uri_;
  DBusConnection* connection_ = nullptr;
  bool owned_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<bool> closed_{false};
  std::mutex mutex_;
  std::string suggestedName_;
  std::thread thread_;
};

}  // namespace hosttest
