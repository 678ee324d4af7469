# The web edition: the program compiled to WebAssembly and the static site that carries it (build/web/site):
# the page, its script and style, the module, Liberation Sans, the pictures, the manifest and the offline worker.
set(site ${CMAKE_BINARY_DIR}/site)
add_executable(Smiralum SmiralumWeb.cpp RunProgram.cpp TickLog.cpp)
target_link_libraries(Smiralum PRIVATE smiralum_program smiralum_platform_web)
set(web_link_options
    # ShowModal's nested loop waits for the browser's events (see platform/web/WebPlatform.cpp).
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
    -sENVIRONMENT=web -sDYNAMIC_EXECUTION=0 -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency
    -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0
    --pre-js ${CMAKE_SOURCE_DIR}/platform/web/WebPage.js)
target_link_options(Smiralum PRIVATE ${web_link_options})
set_target_properties(Smiralum PROPERTIES OUTPUT_NAME smiralum RUNTIME_OUTPUT_DIRECTORY ${site}
                      LINK_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/WebPage.js)

# What the page loads besides the module: copied as they are, the pictures listed in assets/resources.txt and
# the list itself in the form the page and the program read (TYPE NAME FILE, nothing else).
include(${CMAKE_SOURCE_DIR}/cmake/ResourceList.cmake)
smiralum_read_resource_list(${CMAKE_SOURCE_DIR}/assets/resources.txt ${CMAKE_SOURCE_DIR}/assets resources)
set(site_files "")
set(resource_index "")
foreach(resource IN LISTS resources)
  string(REPLACE "|" ";" parts "${resource}")
  list(GET parts 0 type)
  list(GET parts 1 name)
  list(GET parts 2 file)
  get_filename_component(base ${file} NAME)
  string(APPEND resource_index "${type} ${name} ${base}\n")
  configure_file(${file} ${site}/res/${base} COPYONLY)
  list(APPEND site_files res/${base})
endforeach()
file(WRITE ${site}/res/index.txt "${resource_index}")
list(TRANSFORM site_files REPLACE "^res/(.*)$" "\"\\1\"" OUTPUT_VARIABLE quoted)
list(JOIN quoted ", " SMIRALUM_RESOURCE_FILES)
list(APPEND site_files res/index.txt)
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
add_dependencies(smiralum_offline_worker Smiralum)
install(DIRECTORY ${site}/ DESTINATION .)
