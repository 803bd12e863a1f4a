# The game's web page (see app/CMakeLists.txt): the program, its data package and the page.
find_program(PYFTSUBSET pyftsubset REQUIRED)
set(page_dir ${CMAKE_BINARY_DIR}/app/page)
set(data_dir ${CMAKE_BINARY_DIR}/app/page-data)
file(MAKE_DIRECTORY ${page_dir} ${data_dir}/fonts)

# The atlas bakes printable ASCII and a few signs (degree, dot, times, bullet, ellipsis, check,
# euro, yen, arrows); the blocks they sit in are kept whole so that a new sign needs no edit here.
set(font_unicodes "U+0020-007E,U+00A0-00FF,U+2000-206F,U+20A0-20CF,U+2190-21FF,U+2700-27BF,U+FFFD")
set(fonts "")
foreach(face DejaVuSans DejaVuSans-Bold)
  set(out ${data_dir}/fonts/${face}.ttf)
  add_custom_command(OUTPUT ${out}
    COMMAND ${PYFTSUBSET} /usr/share/fonts/truetype/dejavu/${face}.ttf --unicodes=${font_unicodes}
      --no-hinting --desubroutinize --output-file=${out}
    DEPENDS /usr/share/fonts/truetype/dejavu/${face}.ttf
    COMMENT "Cutting ${face} down to the game's characters" VERBATIM)
  list(APPEND fonts ${out})
endforeach()
file(GLOB_RECURSE content_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)

add_executable(idleward web_main.cpp)
target_link_libraries(idleward PRIVATE busy_level engine_render engine_audio)
set_target_properties(idleward PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${page_dir})
target_link_options(idleward PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=web -lidbfs.js
  -sEXPORTED_FUNCTIONS=_main,_idleward_measure_busy,_idleward_frames,_idleward_save_text,_idleward_save_int,_idleward_world_to_page,_idleward_object_to_page,_idleward_camera,_idleward_copy_trouble,_idleward_object_text,_idleward_context_lost,_idleward_drawing,_idleward_audio_pull,_idleward_export_save,_idleward_save_dump,_idleward_import_save,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,HEAPF64
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/save-store.js"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/page.js"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/save-transfer.js"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${data_dir}/fonts@/usr/share/fonts/truetype/dejavu")
set_property(TARGET idleward APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/page.js ${PROJECT_SOURCE_DIR}/web/save-store.js
  ${PROJECT_SOURCE_DIR}/web/save-transfer.js
  ${content_files} ${fonts})
add_custom_target(idleward_fonts DEPENDS ${fonts})
add_dependencies(idleward idleward_fonts)
add_custom_command(TARGET idleward POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/web/index.html
    ${page_dir}/index.html)

# The app icons, painted from the game's own icon art (app/web_icons.cpp, run under Node).
add_executable(idleward-icons web_icons.cpp)
target_link_libraries(idleward-icons PRIVATE game engine_render)
target_link_options(idleward-icons PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
set(icons ${page_dir}/icon-192.png ${page_dir}/icon-512.png)
add_custom_command(OUTPUT ${icons}
  COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --no-experimental-fetch $<TARGET_FILE:idleward-icons> ${page_dir} 192 512
  DEPENDS idleward-icons COMMENT "Painting the page's app icons" VERBATIM)
add_custom_target(idleward_icons DEPENDS ${icons})
add_dependencies(idleward idleward_icons)
# The manifest, and the service worker that keeps every file of this build for playing offline
# (its version is a hash of those files: cmake/web/ServiceWorker.cmake).
add_custom_command(TARGET idleward POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/web/manifest.webmanifest
    ${page_dir}/manifest.webmanifest
  COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${page_dir} -DTEMPLATE=${PROJECT_SOURCE_DIR}/web/service-worker.js
    -P ${PROJECT_SOURCE_DIR}/cmake/web/ServiceWorker.cmake)
set_property(TARGET idleward APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/index.html
  ${PROJECT_SOURCE_DIR}/web/service-worker.js ${PROJECT_SOURCE_DIR}/web/manifest.webmanifest)
