# The game's web page: the program linked for the browser, with the assets packed into its file
# system, and the page that loads it. Everything lands in the build folder's site/ folder,
# which is the whole static site.
set(site "${PROJECT_BINARY_DIR}/site")
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS "${PELL_ASSET_DIR}/*")
target_link_options(pellgame PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXPORTED_RUNTIME_METHODS=FS,IDBFS
  # Emscripten's socket calls (the network check) need these two from its C library.
  -sEXPORTED_FUNCTIONS=_main,_htons,_ntohs
  "--preload-file=${PELL_ASSET_DIR}@${PELL_RUNTIME_ASSET_DIR}"
  "--preload-file=${PELL_GENERATED_ASSET_DIR}@${PELL_RUNTIME_GENERATED_ASSET_DIR}")
target_link_libraries(pellgame PRIVATE SDL2::SDL2 OpenAL::OpenAL PkgConfig::GLES)
add_dependencies(pellgame pell_sounds)
set_target_properties(pellgame PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY "${site}"
  LINK_DEPENDS "${web_assets}")
foreach(page_file index.html loader.js)
  configure_file("${CMAKE_CURRENT_SOURCE_DIR}/backend/web/page/${page_file}" "${site}/${page_file}" COPYONLY)
endforeach()
