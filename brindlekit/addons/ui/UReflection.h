#pragma once
// Registration of the toolkit's helper class U for access by name: every
// static as a function value taking the same arguments (absent ones take
// their defaults), and the shared matrix. XML elements travel as their text
// in both directions; the file readers and writers reached by name take only
// paths that stay inside the game's folder.
namespace brindlekit {

class UReflection {
 public:
  UReflection() = delete;
  static void registerClass();
};

}  // namespace brindlekit
