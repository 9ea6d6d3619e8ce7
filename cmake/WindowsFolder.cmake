# The folder a Windows player unzips and runs: tarvol.exe with the Qt DLLs
# and plugins it loads (what windeployqt would copy for it), the MinGW
# runtime that Qt and the program link against, a README and the licences of
# what it carries; and the zip of it.
set(TARVOL_WINDOWS_FOLDER ${PROJECT_BINARY_DIR}/Tarvol CACHE INTERNAL "The folder a Windows player runs")
set(TARVOL_WINDOWS_ZIP ${PROJECT_BINARY_DIR}/Tarvol-${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}-windows-x64.zip)

set(runtime_dlls)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "The MinGW runtime ${dll} was not found beside ${CMAKE_CXX_COMPILER}")
  endif()
  file(REAL_PATH ${path} path)
  list(APPEND runtime_dlls ${path})
endforeach()

set(folder_files)
foreach(file $<TARGET_FILE_NAME:tarvol> $<TARGET_FILE_NAME:Qt6::Core> $<TARGET_FILE_NAME:Qt6::Gui>
             $<TARGET_FILE_NAME:Qt6::Widgets> platforms/$<TARGET_FILE_NAME:Qt6::QWindowsIntegrationPlugin>
             styles/$<TARGET_FILE_NAME:Qt6::QWindowsVistaStylePlugin>)
  list(APPEND folder_files ${TARVOL_WINDOWS_FOLDER}/${file})
endforeach()
foreach(dll ${runtime_dlls})
  get_filename_component(name ${dll} NAME)
  list(APPEND folder_files ${TARVOL_WINDOWS_FOLDER}/${name})
endforeach()

# The player's README and the notices of the third-party code in the folder
# (LICENSES/), from the copyright files that come with each component.
set(notices ${PROJECT_SOURCE_DIR}/scripts/windows/notices.sh)
get_filename_component(qt_prefix "${Qt6_DIR}/../../.." ABSOLUTE)

# The time the folder's files and the zip's entries carry, and that strip
# writes into the PE headers: that of the commit being built (or the
# builder's SOURCE_DATE_EPOCH), so that two builds of one commit match.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(source_date_epoch $ENV{SOURCE_DATE_EPOCH})
else()
  execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
                  OUTPUT_VARIABLE source_date_epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT source_date_epoch MATCHES "^[0-9]+$")
    set(source_date_epoch 315532800)
  endif()
endif()
find_program(TARVOL_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)

# The notices of the parts of Qt that come from elsewhere, and how the build
# tells which are inside.
file(GLOB third_party CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/third-party-notices/*)
list(APPEND third_party ${PROJECT_SOURCE_DIR}/scripts/windows/qt-mingw/features.sh)

set(qt_files $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>)
set(plugins $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>)
set(stamp ${PROJECT_BINARY_DIR}/tarvol_folder.stamp)
add_custom_command(
  OUTPUT ${stamp}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${TARVOL_WINDOWS_FOLDER}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TARVOL_WINDOWS_FOLDER}/platforms ${TARVOL_WINDOWS_FOLDER}/styles
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:tarvol> ${qt_files} ${runtime_dlls} ${TARVOL_WINDOWS_FOLDER}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> ${TARVOL_WINDOWS_FOLDER}/platforms
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> ${TARVOL_WINDOWS_FOLDER}/styles
  # Debugging symbols stay in the build; the player's copy goes without them
  # and without a symbol table.
  COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${source_date_epoch} ${CMAKE_STRIP} --strip-all ${folder_files}
  COMMAND bash ${notices} ${TARVOL_WINDOWS_FOLDER} ${PROJECT_SOURCE_DIR} ${qt_prefix} ${Qt6_VERSION} ${runtime_dlls}
  COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
  DEPENDS tarvol ${qt_files} ${plugins} ${runtime_dlls} ${notices} ${third_party}
          ${PROJECT_SOURCE_DIR}/app/windows/about_window.cpp
          ${PROJECT_SOURCE_DIR}/assets/tarvol.rc
  COMMENT "Laying out the Windows folder in ${TARVOL_WINDOWS_FOLDER}"
  VERBATIM)
add_custom_target(tarvol_folder ALL DEPENDS ${stamp})

add_custom_command(
  OUTPUT ${TARVOL_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${source_date_epoch}
          ${TARVOL_PYTHON} ${PROJECT_SOURCE_DIR}/scripts/windows/zip.py ${TARVOL_WINDOWS_ZIP} ${TARVOL_WINDOWS_FOLDER}
  DEPENDS ${stamp} ${PROJECT_SOURCE_DIR}/scripts/windows/zip.py
  COMMENT "Packing ${TARVOL_WINDOWS_ZIP}"
  VERBATIM)
add_custom_target(tarvol_zip ALL DEPENDS ${TARVOL_WINDOWS_ZIP})
# Both targets carry the folder's rule; in a parallel build the zip must wait
# for the folder, or the two would lay it out at once over each other.
add_dependencies(tarvol_zip tarvol_folder)
set(TARVOL_WINDOWS_ZIP ${TARVOL_WINDOWS_ZIP} CACHE INTERNAL "The zip of the folder")
