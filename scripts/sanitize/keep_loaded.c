/* Preloaded into the sanitizer test runs: libraries opened at run time (SDL's X11 and GL
 * libraries, the Mesa driver) are never unloaded, so the leak report at exit can still
 * name the library that made an allocation and lsan.supp can match it. */
int dlclose(void* handle) {
  (void)handle;
  return 0;
}
