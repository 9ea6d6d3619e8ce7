# GNU ld lays out a PE program's import table in the order of the file names
# of the import libraries it reads (its script sorts the .idata sections with
# SORT(*), by the path of each archive as the link gives it). Qt's import
# libraries named by their place in the prefix would come before the
# system's (/usr/...) from a prefix under /opt or /tmp and after them from
# one under /var or /work, and tarvol.exe would differ with where its Qt
# lies. So each Qt DLL is linked through a link to its import library in
# the folder of the program's build: the link line names it by a path
# relative to where the link runs (as it names the project's own libraries),
# which sorts after every absolute path, and the system's DLLs come first
# wherever the prefix is.
#   tarvol_import_libraries_from_build(FOLDER): for the imported Qt targets
#   of the current directory.
function(tarvol_import_libraries_from_build folder)
  get_filename_component(qt_prefix "${Qt6_DIR}/../../.." ABSOLUTE)
  file(MAKE_DIRECTORY ${folder})
  get_directory_property(imported IMPORTED_TARGETS)
  foreach(target ${imported})
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "SHARED_LIBRARY")
      continue()
    endif()
    get_target_property(configs ${target} IMPORTED_CONFIGURATIONS)
    set(properties IMPORTED_IMPLIB)
    foreach(config ${configs})
      list(APPEND properties IMPORTED_IMPLIB_${config})
    endforeach()
    foreach(property ${properties})
      get_target_property(implib ${target} ${property})
      if(NOT implib OR NOT IS_ABSOLUTE "${implib}")
        continue()
      endif()
      file(RELATIVE_PATH inside "${qt_prefix}" "${implib}")
      if(inside MATCHES "^\\.\\./")
        continue()
      endif()
      get_filename_component(name "${implib}" NAME)
      file(CREATE_LINK "${implib}" "${folder}/${name}" SYMBOLIC COPY_ON_ERROR)
      set_target_properties(${target} PROPERTIES ${property} "${folder}/${name}")
    endforeach()
  endforeach()
endfunction()
