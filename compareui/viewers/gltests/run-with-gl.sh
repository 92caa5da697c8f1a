#!/bin/sh
# Runs a GL test program on a private Xvfb server with Mesa's software OpenGL (llvmpipe). Without
# xvfb-run the program runs on the offscreen platform, where its GL cases skip for want of a context.
export LIBGL_ALWAYS_SOFTWARE=1
if command -v xvfb-run >/dev/null 2>&1; then
  export QT_QPA_PLATFORM=xcb
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
fi
export QT_QPA_PLATFORM=offscreen
exec "$@"
