# The web edition: the program compiled to WebAssembly and the static site that carries it (build/web/site):
# the page, its script and style, the module, Liberation Sans, the pictures, the manifest and the offline worker.
set(site ${CMAKE_BINARY_DIR}/site)
add_executable(Smiralum SmiralumWeb.cpp RunProgram.cpp TickLog.cpp)
target_link_libraries(Smiralum PRIVATE smiralum_program smiralum_platform_web)
# ShowModal's nested loop waits for the browser's events (see platform/web/WebPlatform.cpp): Asyncify unwinds the
# stack down to the page's loop and winds it up again when an event comes. Only functions that can be on the stack
# then are instrumented: the event loop and the framework's classes that pass an event on to a handler, through
# std::function and the exception handling's invoke wrappers. Everything else (the glyphs, the pictures, the
# pixel work, the standard library) runs uninstrumented: the module is a third smaller and faster. A function
# missing here would break the modal loop: web.dialogs, web.phone and web.accessibility open the dialogs by a
# click, a tap and a reader's press.
set(modal_path
    main RunProgram* dynCall_*
    "T*::*" "non-virtual thunk to T*::*"
    "std::__2::__function::__func<*>::operator()*")
list(JOIN modal_path "\n" modal_path_lines)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/modal-path.txt.new "${modal_path_lines}\n")
file(COPY_FILE ${CMAKE_CURRENT_BINARY_DIR}/modal-path.txt.new ${CMAKE_CURRENT_BINARY_DIR}/modal-path.txt ONLY_IF_DIFFERENT)
file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/modal-path.txt.new)
set(web_link_options
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sASYNCIFY_ONLY=@${CMAKE_CURRENT_BINARY_DIR}/modal-path.txt
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
    -sENVIRONMENT=web -sDYNAMIC_EXECUTION=0 -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency
    -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0
    --pre-js ${CMAKE_SOURCE_DIR}/platform/web/WebPage.js)
target_link_options(Smiralum PRIVATE ${web_link_options})
set_target_properties(Smiralum PROPERTIES OUTPUT_NAME smiralum RUNTIME_OUTPUT_DIRECTORY ${site}
                      LINK_DEPENDS "${CMAKE_SOURCE_DIR}/platform/web/WebPage.js;${CMAKE_CURRENT_BINARY_DIR}/modal-path.txt")

# What the page loads besides the module: the pictures listed in assets/resources.txt and the list itself in the
# form the page and the program read (TYPE NAME FILE, nothing else), in one tar archive, so that start-up waits
# for one request rather than forty (bench/README.md).
include(${CMAKE_SOURCE_DIR}/cmake/ResourceList.cmake)
smiralum_read_resource_list(${CMAKE_SOURCE_DIR}/assets/resources.txt ${CMAKE_SOURCE_DIR}/assets resources)
set(staged ${CMAKE_CURRENT_BINARY_DIR}/res)
set(site_files "")
set(resource_index "")
set(packed index.txt)
foreach(resource IN LISTS resources)
  string(REPLACE "|" ";" parts "${resource}")
  list(GET parts 0 type)
  list(GET parts 1 name)
  list(GET parts 2 file)
  get_filename_component(base ${file} NAME)
  string(APPEND resource_index "${type} ${name} ${base}\n")
  configure_file(${file} ${staged}/${base} COPYONLY)
  list(APPEND packed ${base})
endforeach()
file(WRITE ${staged}/index.txt.new "${resource_index}")
file(COPY_FILE ${staged}/index.txt.new ${staged}/index.txt ONLY_IF_DIFFERENT)
file(REMOVE ${staged}/index.txt.new)
list(TRANSFORM packed PREPEND ${staged}/ OUTPUT_VARIABLE packed_paths)
# Names as they are, without a folder; a fixed time, so that the same files make the same archive.
add_custom_command(OUTPUT ${site}/res.tar
                   COMMAND ${CMAKE_COMMAND} -E tar cf ${site}/res.tar --format=gnutar --mtime=2000-01-01 -- ${packed}
                   WORKING_DIRECTORY ${staged} DEPENDS ${packed_paths}
                   COMMENT "Packing the pictures for the site" VERBATIM)
add_custom_target(smiralum_site_pictures ALL DEPENDS ${site}/res.tar)
list(APPEND site_files res.tar)
foreach(face Regular Bold Italic BoldItalic)
  set(font /usr/share/fonts/truetype/liberation2/LiberationSans-${face}.ttf)
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "${font} is missing: apt-get install fonts-liberation2")
  endif()
  configure_file(${font} ${site}/fonts/LiberationSans-${face}.ttf COPYONLY)
  list(APPEND site_files fonts/LiberationSans-${face}.ttf)
endforeach()
configure_file(/usr/share/doc/fonts-liberation2/copyright ${site}/fonts/COPYRIGHT.txt COPYONLY)
foreach(size 128 256)
  configure_file(${CMAKE_SOURCE_DIR}/assets/icons/smiralum-${size}.png ${site}/icons/smiralum-${size}.png COPYONLY)
  list(APPEND site_files icons/smiralum-${size}.png)
endforeach()
foreach(page index.html start.js style.css manifest.webmanifest)
  configure_file(web/${page} ${site}/${page} @ONLY)
  list(APPEND site_files ${page})
endforeach()
list(APPEND site_files smiralum.js smiralum.wasm)
# The offline worker keeps every file of the site under a name that changes with any of them, so that a new
# build replaces the old one in the browser's cache. It is stamped after each link; a change of the page's
# other files alone is stamped by the target below.
list(JOIN site_files "\",\n  \"" SMIRALUM_SITE_FILES)
set(SMIRALUM_SITE_FILES "\"./\",\n  \"${SMIRALUM_SITE_FILES}\"")
set(SMIRALUM_CACHE_STAMP __SMIRALUM_CACHE_STAMP__)  # filled in by StampWorker.cmake
configure_file(web/sw.js.in ${CMAKE_CURRENT_BINARY_DIR}/sw.js.in @ONLY)
add_custom_target(smiralum_offline_worker ALL
                  COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_CURRENT_BINARY_DIR}/sw.js.in -DOUT=${site}/sw.js -DSITE=${site}
                          -P ${CMAKE_SOURCE_DIR}/cmake/StampWorker.cmake
                  COMMENT "Stamping the offline worker" VERBATIM)
add_dependencies(smiralum_offline_worker Smiralum smiralum_site_pictures)
install(DIRECTORY ${site}/ DESTINATION .)
