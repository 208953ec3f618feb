# Third-party libraries for the web build (Emscripten). The C and C++ libraries come from the
# cache that tools/web/build-libs.sh fills from Debian's source packages (PELL_WEB_LIBS, the
# folder it prints); header-only libraries come from the same Debian packages as on the desktop.
# Each target has the name the desktop's find_package gives it, so no folder's CMakeLists differs.
if(NOT PELL_WEB_LIBS OR NOT IS_DIRECTORY "${PELL_WEB_LIBS}")
  message(FATAL_ERROR "PELL_WEB_LIBS must name the library cache that tools/web/build-libs.sh prints")
endif()

function(pell_web_library_dir out package)
  file(GLOB dirs LIST_DIRECTORIES true "${PELL_WEB_LIBS}/${package}-*")
  list(FILTER dirs INCLUDE REGEX "/${package}-[^/]*$")
  list(LENGTH dirs count)
  if(NOT count EQUAL 1 OR NOT EXISTS "${dirs}/.built")
    message(FATAL_ERROR "the web library cache ${PELL_WEB_LIBS} has no single finished build of ${package}: run tools/web/build-libs.sh")
  endif()
  set(${out} "${dirs}" PARENT_SCOPE)
endfunction()

# Debian's headers live under /usr/include next to the desktop's C library, which must not be
# seen by emcc: each header-only package's folder is linked into a folder of its own.
set(web_include "${PROJECT_BINARY_DIR}/web-include")
foreach(folder nlohmann glm fast_float fmt)
  if(NOT EXISTS "/usr/include/${folder}")
    message(FATAL_ERROR "/usr/include/${folder} is missing: tools/web/setup.sh installs its package")
  endif()
  file(MAKE_DIRECTORY "${web_include}")
  file(CREATE_LINK "/usr/include/${folder}" "${web_include}/${folder}" SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${web_include}")
add_library(pell_glm INTERFACE)
target_include_directories(pell_glm SYSTEM INTERFACE "${web_include}")
target_compile_definitions(pell_glm INTERFACE GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL)

# /usr/include/stb holds only stb's headers.
add_library(pell_web_stb STATIC "${PROJECT_SOURCE_DIR}/engine/backend/web/StbImplementations.c")
target_include_directories(pell_web_stb SYSTEM PUBLIC /usr/include/stb)
target_compile_options(pell_web_stb PRIVATE -w)
add_library(PkgConfig::STB ALIAS pell_web_stb)

pell_web_library_dir(sdl_dir libsdl2)
add_library(SDL2::SDL2 STATIC IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION "${sdl_dir}/lib/libSDL2.a"
  INTERFACE_INCLUDE_DIRECTORIES "${sdl_dir}/include/SDL2")

pell_web_library_dir(zlib_dir zlib)
add_library(ZLIB::ZLIB STATIC IMPORTED)
set_target_properties(ZLIB::ZLIB PROPERTIES IMPORTED_LOCATION "${zlib_dir}/lib/libz.a"
  INTERFACE_INCLUDE_DIRECTORIES "${zlib_dir}/include")

pell_web_library_dir(gif_dir giflib)
add_library(GIF::GIF STATIC IMPORTED)
set_target_properties(GIF::GIF PROPERTIES IMPORTED_LOCATION "${gif_dir}/lib/libgif.a"
  INTERFACE_INCLUDE_DIRECTORIES "${gif_dir}/include")

pell_web_library_dir(bullet_dir bullet)
add_library(pell_bullet INTERFACE)
target_include_directories(pell_bullet SYSTEM INTERFACE "${bullet_dir}/include/bullet")
target_link_libraries(pell_bullet INTERFACE
  "${bullet_dir}/lib/libBulletDynamics.a" "${bullet_dir}/lib/libBulletCollision.a" "${bullet_dir}/lib/libLinearMath.a")

# Emscripten's own: OpenAL over Web Audio, OpenGL ES 3 over WebGL 2.
add_library(OpenAL::OpenAL INTERFACE IMPORTED)
target_link_options(OpenAL::OpenAL INTERFACE -lopenal)
add_library(PkgConfig::GLES INTERFACE IMPORTED)
target_link_options(PkgConfig::GLES INTERFACE -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

# The engine reports errors by exceptions, so they are caught on the web too (Emscripten 3.1.6's
# WebAssembly exceptions, faster, leave this build's canvas blank). Routines hand over from one
# coroutine to the next by a tail call, which clang emits as WebAssembly's tail call.
add_compile_options(-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call)

# The test tree is not built for the web; engine/testing still names its framework.
add_library(GTest::gtest INTERFACE IMPORTED)
