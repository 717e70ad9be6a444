# Installs the DLLs that the Windows program and the DLLs and plug-ins
# installed with it import, followed from import table to import table,
# taken from the toolchain; Windows' own DLLs stay out. Run by the install
# (packaging/windows/CMakeLists.txt), which sets:
#   veltrix_programs, veltrix_libraries, veltrix_modules  the files to start from
#   veltrix_dll_folder   where the DLLs are found
#   veltrix_system_regexes  Windows' own DLLs, as lower-case patterns
#
# CMake's walk compares names in lower case and so, on Linux, finds no DLL
# whose name has a capital (Qt6Core.dll); those come back unresolved and are
# matched here to the toolchain's file of that name in any case, then walked
# in the next round.
cmake_policy(PUSH)
cmake_policy(VERSION 3.25)
function(veltrix_install_dlls)
  file(GLOB toolchain_dlls "${veltrix_dll_folder}/*.dll")
  set(found "")
  set(programs ${veltrix_programs})
  set(libraries ${veltrix_libraries})
  set(modules ${veltrix_modules})
  while(programs OR libraries OR modules)
    file(GET_RUNTIME_DEPENDENCIES
      EXECUTABLES ${programs} LIBRARIES ${libraries} MODULES ${modules}
      PRE_EXCLUDE_REGEXES ${veltrix_system_regexes}
      DIRECTORIES "${veltrix_dll_folder}"
      RESOLVED_DEPENDENCIES_VAR resolved
      UNRESOLVED_DEPENDENCIES_VAR unresolved)
    set(programs "")
    set(modules "")
    set(libraries "")
    foreach(dll IN LISTS resolved)
      if(NOT dll IN_LIST found)
        list(APPEND found "${dll}")
      endif()
    endforeach()
    foreach(name IN LISTS unresolved)
      set(match "")
      foreach(candidate IN LISTS toolchain_dlls)
        get_filename_component(candidate_name "${candidate}" NAME)
        string(TOLOWER "${candidate_name}" candidate_name)
        if(candidate_name STREQUAL name)
          set(match "${candidate}")
        endif()
      endforeach()
      if(NOT match)
        message(FATAL_ERROR "${name} is imported, but it is neither in ${veltrix_dll_folder} "
                            "nor a Windows DLL of packaging/windows/system-dlls.txt")
      endif()
      if(NOT match IN_LIST found)
        list(APPEND found "${match}")
        list(APPEND libraries "${match}")
      endif()
    endforeach()
  endwhile()
  # SDL2.dll comes in its own right, beside the program.
  list(REMOVE_ITEM found ${veltrix_libraries})
  list(SORT found)
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}" TYPE SHARED_LIBRARY FILES ${found})
  # The list of installed files, which the strip after this reads.
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()
veltrix_install_dlls()
cmake_policy(POP)
