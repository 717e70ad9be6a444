# The portable zip's empty saves folder, made in cpack's staging folder.
file(MAKE_DIRECTORY "${CMAKE_INSTALL_PREFIX}/saves")
