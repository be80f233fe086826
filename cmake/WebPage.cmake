# The browser build's folder (PRAIRIE_WEB_OUTPUT, build/web by default): the page and its script, the
# game's script and WebAssembly, the packed assets, the icon, the web app manifest and the service
# worker. Everything in it is served as it is; nothing outside it is needed.
set(PRAIRIE_WEB_OUTPUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "The folder the web build writes")

# The assets as the browser gets them: the fonts cut down to the characters the game draws (its atlas
# holds U+0020 to U+00FF), everything else as it is in assets/.
set(web_assets ${CMAKE_BINARY_DIR}/assets)
file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
list(FILTER asset_files EXCLUDE REGEX "/assets/fonts/")
set(assets_stamp ${CMAKE_BINARY_DIR}/assets.stamp)
add_custom_command(OUTPUT ${assets_stamp}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${web_assets}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets ${web_assets}
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/subset-fonts ${CMAKE_SOURCE_DIR}/assets/fonts ${web_assets}/fonts
  COMMAND ${CMAKE_COMMAND} -E touch ${assets_stamp}
  DEPENDS ${asset_files} ${font_outputs} ${CMAKE_SOURCE_DIR}/scripts/subset-fonts
    ${CMAKE_SOURCE_DIR}/src/engine/render/FontAtlas.h
  COMMENT "Staging the assets for the browser, fonts subset")
add_custom_target(prairie_web_assets DEPENDS ${assets_stamp})
add_dependencies(prairie prairie_web_assets)

target_link_libraries(prairie PRIVATE SDL2::SDL2 PkgConfig::OPENAL PkgConfig::GLES)
set_target_properties(prairie PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PRAIRIE_WEB_OUTPUT} SUFFIX ".js"
  LINK_DEPENDS ${assets_stamp})
target_link_options(prairie PRIVATE
  # The browser owns the loop and the page outlives main; memory grows as levels need it.
  -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sMALLOC=emmalloc -sTOTAL_STACK=1048576
  # Saved progress lives in IndexedDB, mounted over the data folder by the page.
  -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,addRunDependency,removeRunDependency]
  -sEXPORTED_FUNCTIONS=[_main,_prairie_back,_prairie_game_seconds,_prairie_frames,_prairie_fail_next_frame]
  --preload-file ${web_assets}@/assets
  --exclude-file *LICENSE)

# The page's own files, the icon and the fonts' licence, copied whenever they change.
set(web_page_outputs)
foreach(file index.html page.js sw.js manifest.webmanifest)
  list(APPEND web_page_outputs ${PRAIRIE_WEB_OUTPUT}/${file})
  add_custom_command(OUTPUT ${PRAIRIE_WEB_OUTPUT}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${file} ${PRAIRIE_WEB_OUTPUT}/${file}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/${file})
endforeach()
list(APPEND web_page_outputs ${PRAIRIE_WEB_OUTPUT}/icon.png ${PRAIRIE_WEB_OUTPUT}/FONTS-LICENSE)
add_custom_command(OUTPUT ${PRAIRIE_WEB_OUTPUT}/icon.png
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/prairie.png ${PRAIRIE_WEB_OUTPUT}/icon.png
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/prairie.png)
add_custom_command(OUTPUT ${PRAIRIE_WEB_OUTPUT}/FONTS-LICENSE
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/fonts/LICENSE ${PRAIRIE_WEB_OUTPUT}/FONTS-LICENSE
  DEPENDS ${CMAKE_SOURCE_DIR}/assets/fonts/LICENSE)
add_custom_target(prairie_web_page DEPENDS ${web_page_outputs})
add_dependencies(prairie prairie_web_page)
