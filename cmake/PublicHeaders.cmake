# tarvol_public_headers(<target> <path>...)
#
# What the target's users may include, by the paths the code writes from the
# project's root ("render/field.h"), and nothing else of the tree: each path
# (a folder or a file) is linked into an include folder of the target's own in
# the build tree. So game/ reaches render/ because it links tarvol_render, and
# cannot reach app/, which it does not link; the compiler itself refuses an
# include that runs against the flow.
function(tarvol_public_headers target)
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  foreach(path IN LISTS ARGN)
    set(link ${root}/${path})
    if(NOT IS_SYMLINK ${link})
      get_filename_component(folder ${link} DIRECTORY)
      file(MAKE_DIRECTORY ${folder})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${link} SYMBOLIC)
    endif()
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
