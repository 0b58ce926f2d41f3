# Installation and the Debian package.
#
#   cmake --install build --prefix P      (DESTDIR=D for a staged install)
#   cd build && cpack -G DEB
#
# P/bin/neb is the editor (variant A), next to neb_cnfg and neb_ptch.
# Variant B keeps the executable name neb, which is the name neb_ptch looks
# for in a drive's directory, in a directory of its own:
# P/libexec/neb/variant-b/neb, run as P/bin/neb-b (a symbolic link, so a
# patched variant B is what neb-b runs).
include(GNUInstallDirs)

install(TARGETS neb neb_cnfg neb_ptch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS neb_variant_b RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/neb/variant-b)

set(neb_stage ${CMAKE_BINARY_DIR}/install-stage)
file(MAKE_DIRECTORY ${neb_stage})
file(RELATIVE_PATH neb_b_target ${CMAKE_INSTALL_FULL_BINDIR}
  ${CMAKE_INSTALL_FULL_LIBEXECDIR}/neb/variant-b/neb)
file(CREATE_LINK ${neb_b_target} ${neb_stage}/neb-b SYMBOLIC)
install(FILES ${neb_stage}/neb-b DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages, compressed as Debian installs them (man reads them either way).
find_program(NEB_GZIP gzip REQUIRED)
set(neb_man_pages neb neb_cnfg neb_ptch)
set(neb_man_outputs)
foreach(page ${neb_man_pages})
  set(source ${PROJECT_SOURCE_DIR}/doc/${page}.1)
  set(output ${neb_stage}/${page}.1.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${NEB_GZIP} -9 -n -c ${source} > ${output}
    DEPENDS ${source} VERBATIM)
  list(APPEND neb_man_outputs ${output})
endforeach()
add_custom_target(neb_man_pages ALL DEPENDS ${neb_man_outputs})
# man neb-b shows the same page.
file(CREATE_LINK neb.1.gz ${neb_stage}/neb-b.1.gz SYMBOLIC)
install(FILES ${neb_man_outputs} ${neb_stage}/neb-b.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# What a Debian package documents beside the programs: the copyright, the
# history under this release's number (compressed, as Debian installs it),
# and why lintian's spelling check is overridden.
configure_file(dist/debian/changelog.in ${neb_stage}/changelog @ONLY)
add_custom_command(OUTPUT ${neb_stage}/changelog.gz
  COMMAND ${NEB_GZIP} -9 -n -c ${neb_stage}/changelog > ${neb_stage}/changelog.gz
  DEPENDS ${neb_stage}/changelog VERBATIM)
add_custom_target(neb_changelog ALL DEPENDS ${neb_stage}/changelog.gz)
install(FILES dist/debian/copyright ${neb_stage}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES dist/debian/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME neb)

# One completion script serves all the programs; bash-completion loads it by
# the name of the command being completed.
foreach(program neb neb-b neb_cnfg neb_ptch)
  install(FILES dist/neb.bash-completion
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions RENAME ${program})
endforeach()

# ---- Debian package -------------------------------------------------------

set(NEB_MAINTAINER "NEB maintainers <neb@example.org>" CACHE STRING
  "Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME neb)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${NEB_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The programs go into the package without their debugging information.
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${NEB_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "NEB is a command-driven full-screen text editor as it was on MS-DOS in
1986: every key is a command, optionally preceded by a count; repeat
loops, command files and a command log replay whole edits.  It edits
files of any size through a window of the file; each file keeps its own
line ends (LF or CR LF), and new text gets LF, as on any Linux system.
.
The package holds the editor (variant A as neb, variant B as neb-b),
the configuration builder neb_cnfg and the installer neb_ptch, which
writes a configuration into a copy of the editor.")

# The run-time libraries come from dpkg-shlibdeps when it is installed;
# otherwise the packages that hold the ncurses libraries the build linked.
find_program(NEB_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(NEB_DPKG dpkg)
if(NEB_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
elseif(NEB_DPKG)
  set(neb_depends)
  foreach(lib ${CURSES_LIBRARIES})
    get_filename_component(dir ${lib} DIRECTORY)
    get_filename_component(stem ${lib} NAME_WE)
    # libncursesw.so is often a linker script naming libtinfo too.
    foreach(name ${stem} libtinfo)
      file(GLOB runtime ${dir}/${name}.so.[0-9])
      foreach(path ${runtime})
        string(REGEX REPLACE "^/usr/" "/" merged ${path})
        execute_process(COMMAND ${NEB_DPKG} -S ${path} ${merged}
          OUTPUT_VARIABLE owner ERROR_QUIET)
        if(owner MATCHES "^([^:, ]+)")
          list(APPEND neb_depends ${CMAKE_MATCH_1})
        endif()
      endforeach()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES neb_depends)
  list(JOIN neb_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
endif()

# neb registers as an "editor" alternative below the usual editors, so that
# it becomes /usr/bin/editor only when chosen (update-alternatives --config
# editor) or when no other editor is installed.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${PROJECT_SOURCE_DIR}/dist/debian/postinst ${PROJECT_SOURCE_DIR}/dist/debian/prerm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)

include(CPack)
