# The programs as WebAssembly for a page each (Emscripten). Every program becomes one script,
# bin/NAME.js, with the WebAssembly embedded, so that the pages also work opened as files. The page
# starts it with NNProgramm({...}) as often as the program is started again, each time with fresh state,
# and calls main itself (ccall, async), since only then does it learn when a main that has waited for
# input returns.
# Asyncify lets the program wait for the terminal's next line without stopping the page; the learning
# core runs on one thread, as the browser gives a script no second core without special headers.
set(CMAKE_EXECUTABLE_SUFFIX .js)
# WebAssembly's 128-bit vectors: the exponential's rows of two doubles (GCC vector types) and the
# compiler's own vectorised loops become f64x2 operations, which round each operation as the scalar
# ones do (this instruction set has no fused multiply-add), so every bit stays as natively.
add_compile_options(-msimd128)
add_link_options(-msimd128)
add_link_options(
  "SHELL:-s ASYNCIFY=1"
  "SHELL:-s MODULARIZE=1"
  "SHELL:-s EXPORT_NAME=NNProgramm"
  "SHELL:-s SINGLE_FILE=1"
  "SHELL:-s EXIT_RUNTIME=1"
  "SHELL:-s INVOKE_RUN=0"
  "SHELL:-s EXPORTED_FUNCTIONS=[_main,_malloc]"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s ENVIRONMENT=web"
  "SHELL:-s FORCE_FILESYSTEM=1"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=[FS,ccall,allocateUTF8,setValue]")
