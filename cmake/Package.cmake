# `cpack -G DEB` in the build folder makes zorvin_<version>_<arch>.deb of the
# installed tree (bin/, lib/zorvin/plugins/, share/) under /usr. Its
# dependencies come from dpkg-shlibdeps over the executable and the plug-ins.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorvin)
set(CPACK_PACKAGE_VENDOR "Zorvin Lite developers")
set(CPACK_PACKAGE_CONTACT "Zorvin Lite developers <zorvin@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fast image viewer for the pictures of a folder")
set(CPACK_PACKAGE_DESCRIPTION "Zorvin Lite opens a picture or a folder and steps through every
supported picture of the folder, decoding the neighbours ahead. It reads JPEG,
BMP, GIF, ICO and CUR itself and PNG, WebP, TIFF, HEIC, HEIF, AVIF and
JPEG XL through the plug-ins it ships.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The plug-ins are loaded by the viewer, not linked: their libraries are
# looked up by dpkg-shlibdeps all the same (CPack hands it every ELF file).
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# Qt loads its platform plug-ins itself: the Wayland one for a Wayland session.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)
