# What the portable zip and the installer do not share, read by cpack for
# each of the two.
if(CPACK_GENERATOR STREQUAL "ZIP")
  # One folder, Veltrix, to unzip anywhere, with an empty saves folder: the
  # game saves beside itself when it can write there.
  set(CPACK_PACKAGE_FILE_NAME "Veltrix-${CPACK_PACKAGE_VERSION}-windows-x64")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  set(CPACK_PACKAGING_INSTALL_PREFIX /Veltrix)
  set(CPACK_INSTALL_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/zip-saves.cmake)
elseif(CPACK_GENERATOR STREQUAL "NSIS")
  # No saves folder: in Program Files it could not be written, and the game
  # then saves under %APPDATA%.
  set(CPACK_PACKAGE_FILE_NAME "Veltrix-${CPACK_PACKAGE_VERSION}-setup-x64")
endif()
