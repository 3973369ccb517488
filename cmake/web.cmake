# The browser build (web/) as a project of its own, compiled with Debian's emscripten into
# build/web-build; the page, the script and the WebAssembly module go to build/web. It
# takes the glyph tables and the demonstration folder from this build.
find_program(GLYFORGE_EMCMAKE emcmake)
set(web_default OFF)
if(GLYFORGE_EMCMAKE)
  set(web_default ON)
endif()
option(GLYFORGE_WEB "Build the web page (WebAssembly, needs emscripten)" ${web_default})
if(NOT GLYFORGE_WEB)
  return()
endif()
glyforge_require(GLYFORGE_EMCMAKE "emscripten (em++)" emscripten)
if(NOT EXISTS "/usr/share/nodejs/acorn")
  message(FATAL_ERROR "GLYFORGE's web build needs acorn for emscripten: install the Debian "
                      "package node-acorn (or run ./setup.sh, which installs everything)")
endif()

include(ExternalProject)
set(GLYFORGE_WEB_DIR "${CMAKE_BINARY_DIR}/web")
# emscripten's JavaScript tools find Debian's acorn through NODE_PATH.
set(web_env ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
ExternalProject_Add(web
  SOURCE_DIR "${CMAKE_SOURCE_DIR}/web"
  BINARY_DIR "${CMAKE_BINARY_DIR}/web-build"
  CONFIGURE_COMMAND ${web_env} ${GLYFORGE_EMCMAKE} ${CMAKE_COMMAND} -S <SOURCE_DIR>
    -B <BINARY_DIR> -G ${CMAKE_GENERATOR} -DCMAKE_BUILD_TYPE=Release
    -DGLYFORGE_WERROR=${GLYFORGE_WERROR}
    "-DGLYFORGE_GLYPH_TABLES=${GLYPH_TABLES}"
    "-DGLYFORGE_DISK_DIR=${CMAKE_BINARY_DIR}/disk"
    "-DGLYFORGE_WEB_OUTPUT=${GLYFORGE_WEB_DIR}"
  BUILD_COMMAND ${web_env} ${CMAKE_COMMAND} --build <BINARY_DIR>
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  USES_TERMINAL_BUILD ON
  DEPENDS demo_files disk glypc)

# ---- the browser tests: the page in a headless Chromium, one ctest test per case ----
if(NOT GLYFORGE_TESTS)
  return()
endif()
set(GLYFORGE_PYTHON "/usr/bin/python3" CACHE FILEPATH "Debian's Python, with its modules")
find_program(GLYFORGE_CHROMIUM NAMES chromium chromium-browser)
glyforge_require(GLYFORGE_CHROMIUM "Chromium for the browser tests" chromium)
find_program(GLYFORGE_CHROMEDRIVER chromedriver)
glyforge_require(GLYFORGE_CHROMEDRIVER "chromedriver for the browser tests" chromium-driver)
foreach(module selenium PIL)
  execute_process(COMMAND "${GLYFORGE_PYTHON}" -c "import ${module}" RESULT_VARIABLE missing
                  OUTPUT_QUIET ERROR_QUIET)
  if(missing)
    string(TOLOWER "python3-${module}" package)
    message(FATAL_ERROR "GLYFORGE's browser tests need the Python module ${module}: install "
                        "the Debian package ${package} (or run ./setup.sh)")
  endif()
endforeach()

# The page's modules' plain functions under node's own test runner, one test per file.
find_program(GLYFORGE_NODE NAMES node nodejs)
glyforge_require(GLYFORGE_NODE "node for the page's module tests" nodejs)
file(GLOB module_tests CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/web/modules/*.test.mjs")
foreach(file IN LISTS module_tests)
  get_filename_component(name "${file}" NAME)
  string(REGEX REPLACE "\\.test\\.mjs$" "" name "${name}")
  add_test(NAME "web.modules.${name}" COMMAND "${GLYFORGE_NODE}" --test "${file}")
endforeach()

# Each file of tests and its test class: the page, the page's sheets, its glyph editor.
foreach(tests IN ITEMS "web_test.py|PageTest" "sheet_test.py|SheetTest" "editor_test.py|EditorTest")
  string(REPLACE "|" ";" tests "${tests}")
  list(GET tests 0 file)
  list(GET tests 1 class)
  set(web_tests "${CMAKE_SOURCE_DIR}/tests/web/${file}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${web_tests}")
  file(STRINGS "${web_tests}" web_cases REGEX "^    def test_")
  foreach(line IN LISTS web_cases)
    string(REGEX REPLACE "^    def (test_[a-z0-9_]+).*" "\\1" case "${line}")
    add_test(NAME "web.${case}" COMMAND "${GLYFORGE_PYTHON}" "${web_tests}" "${class}.${case}")
    set_tests_properties("web.${case}" PROPERTIES TIMEOUT 300 ENVIRONMENT
      "GLYFORGE_BUILD_DIR=${CMAKE_BINARY_DIR};GLYFORGE_CHROMIUM=${GLYFORGE_CHROMIUM};GLYFORGE_CHROMEDRIVER=${GLYFORGE_CHROMEDRIVER}")
  endforeach()
endforeach()
