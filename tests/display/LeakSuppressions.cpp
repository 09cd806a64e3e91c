// The GL tests open a real window: the system's D-Bus and GL driver libraries
// keep a few process-lifetime allocations that they never free. They are not
// ours, so the leak checker is told to ignore them (our own leaks still fail).
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n"
         "leak:libGLX_mesa.so\n"
         "leak:libGLX.so\n"
         "leak:libgallium\n"
         "leak:swrast_dri.so\n"
         "leak:libX11.so\n"
         "leak:libLLVM\n";
}
