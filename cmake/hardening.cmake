# The hardening every Debian package has: the distribution's own flags from
# dpkg-buildflags where it is installed, else the same set written out, plus
# what dpkg-buildflags leaves to the compiler's defaults here.  The
# sanitizer build goes without: AddressSanitizer checks the same overruns
# itself, and fortified calls would hide them from it.
option(NEB_HARDEN "Build with the distribution's hardening flags" ON)
if(NOT NEB_HARDEN OR NEB_SANITIZE)
  return()
endif()

# Fortified calls need optimisation; a Debug build would only warn.
set(neb_optimised "$<NOT:$<CONFIG:Debug>>")
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()

find_program(NEB_DPKG_BUILDFLAGS dpkg-buildflags)
if(NEB_DPKG_BUILDFLAGS)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
        ${NEB_DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    # The build type chooses the optimisation and the debugging information;
    # the source paths stay as they are, for the debugger.
    list(FILTER flags EXCLUDE REGEX "^-(g|O.*|ffile-prefix-map=.*|D_FORTIFY_SOURCE=.*)$")
    if(kind STREQUAL LDFLAGS)
      add_link_options(${flags})
    else()
      add_compile_options(${flags})
    endif()
  endforeach()
else()
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  add_link_options(-Wl,-z,relro,-z,now)
endif()
add_compile_options("$<${neb_optimised}:-D_FORTIFY_SOURCE=2>" -fstack-clash-protection -fcf-protection)

# The programs without the compiler's version notes (.comment), which the
# package has no use for.
function(neb_harden_program target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment $<TARGET_FILE:${target}> VERBATIM)
endfunction()
