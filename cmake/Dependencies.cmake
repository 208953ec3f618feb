# Third-party libraries, all from Debian's packages (tools/setup.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(Bullet REQUIRED)            # CMake's own module: absolute paths, no imported target
find_package(OpenAL REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(glm REQUIRED)
find_package(ZLIB REQUIRED)
find_package(ALSA)                       # optional: only to silence its diagnostics
find_package(GIF REQUIRED)               # the host's --record clips
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2 egl)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

add_library(pell_bullet INTERFACE)
target_include_directories(pell_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(pell_bullet INTERFACE BulletDynamics BulletCollision LinearMath)

add_library(pell_glm INTERFACE)
target_link_libraries(pell_glm INTERFACE glm::glm)
target_compile_definitions(pell_glm INTERFACE GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL)
