#!/bin/sh
# Runs a GL test program on an Xvfb server of its own with Mesa's software OpenGL (llvmpipe). Without
# Xvfb the program runs on the offscreen platform, where its GL cases skip for want of a context.
export LIBGL_ALWAYS_SOFTWARE=1
if command -v Xvfb >/dev/null 2>&1; then
  export QT_QPA_PLATFORM=xcb
  exec sh "$(dirname "$0")/../../../cmake/run-on-own-display.sh" 1280x1024x24 "$@"
fi
export QT_QPA_PLATFORM=offscreen
exec "$@"
