# The libraries of the web build, as the same target names the desktop build finds: SDL2 and Bullet
# compiled for WebAssembly by scripts/web-deps into PRAIRIE_WEB_SYSROOT, OpenAL and WebGL 2 from
# Emscripten itself, and the header-only libraries from the system's own packages (only their folders,
# never the system's include folder as a whole).
set(PRAIRIE_WEB_SYSROOT "" CACHE PATH "Where scripts/web-deps installed SDL2 and Bullet for WebAssembly")
if(NOT EXISTS "${PRAIRIE_WEB_SYSROOT}/lib/libSDL2.a" OR NOT EXISTS "${PRAIRIE_WEB_SYSROOT}/lib/libBulletDynamics.a")
  message(FATAL_ERROR "No SDL2 and Bullet for WebAssembly in '${PRAIRIE_WEB_SYSROOT}': run scripts/web")
endif()

# Links headers of one system package into a folder of their own under the build tree.
set(web_headers ${CMAKE_BINARY_DIR}/system-headers)
function(prairie_web_headers name source)
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "${source} is missing: scripts/install-deps.sh installs it")
  endif()
  file(MAKE_DIRECTORY ${web_headers})
  file(CREATE_LINK ${source} ${web_headers}/${name} SYMBOLIC)
endfunction()
prairie_web_headers(glm /usr/include/glm)
prairie_web_headers(nlohmann /usr/include/nlohmann)
prairie_web_headers(CLI /usr/include/CLI)
prairie_web_headers(stb /usr/include/stb)

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${web_headers})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${web_headers})
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${web_headers})
# stb's code: the desktop links Debian's library of it, the web build compiles the same headers.
add_library(prairie_web_stb STATIC ${CMAKE_SOURCE_DIR}/cmake/web/StbLibrary.c)
target_include_directories(prairie_web_stb SYSTEM PUBLIC ${web_headers})
target_compile_options(prairie_web_stb PRIVATE -w)
add_library(PkgConfig::STB ALIAS prairie_web_stb)

add_library(SDL2::SDL2 INTERFACE IMPORTED)
target_include_directories(SDL2::SDL2 SYSTEM INTERFACE ${PRAIRIE_WEB_SYSROOT}/include)
target_link_libraries(SDL2::SDL2 INTERFACE ${PRAIRIE_WEB_SYSROOT}/lib/libSDL2.a)
add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET SYSTEM INTERFACE ${PRAIRIE_WEB_SYSROOT}/include/bullet)
target_link_libraries(PkgConfig::BULLET INTERFACE ${PRAIRIE_WEB_SYSROOT}/lib/libBulletDynamics.a
  ${PRAIRIE_WEB_SYSROOT}/lib/libBulletCollision.a ${PRAIRIE_WEB_SYSROOT}/lib/libLinearMath.a)
add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
target_link_options(PkgConfig::OPENAL INTERFACE -lopenal)
add_library(PkgConfig::GLES INTERFACE IMPORTED)
target_link_options(PkgConfig::GLES INTERFACE -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2)
add_library(Threads::Threads INTERFACE IMPORTED)

# The game's errors are exceptions that the crash guard catches. The toolchain's library has only the
# experimental coroutines (engine/core/Coroutine.h), which its compiler warns are going.
add_compile_options(-fexceptions $<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
add_link_options(-fexceptions)
