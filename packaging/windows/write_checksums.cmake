# Run by CPack after each package it makes (CPACK_POST_BUILD_SCRIPTS): adds the new files'
# SHA-256 sums to SHA256SUMS in the folder the packages are copied to, one "<sum>  <file name>"
# line each, the form that `sha256sum -c` reads. The script runs while the files are still in
# CPack's working folder; they are copied unchanged. A file packed again replaces its old line,
# and lines of files no longer there are dropped, so the list describes the folder as it is.
set(folder "${CPACK_PACKAGE_DIRECTORY}")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    get_filename_component(name "${package}" NAME)
    file(SHA256 "${package}" sum)
    set(sums "${folder}/SHA256SUMS")
    set(kept "")
    if(EXISTS "${sums}")
        file(STRINGS "${sums}" lines)
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^[0-9a-f]+  " "" listed "${line}")
            if(NOT listed STREQUAL name AND EXISTS "${folder}/${listed}")
                string(APPEND kept "${line}\n")
            endif()
        endforeach()
    endif()
    file(WRITE "${sums}" "${kept}${sum}  ${name}\n")
endforeach()
