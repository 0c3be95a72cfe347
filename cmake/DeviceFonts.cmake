# The fonts bundled in a player's data folder, in Data/Fonts, where the phone keeps its own: files of the Debian font
# packages under the names of the phone's font files, so that the families and fallback names a font asks for lead to
# them. Copied when the build is configured.
set(VELTO_DEVICE_FONTS
    Arial.ttf=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
    ArialBold.ttf=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
    ArialItalic.ttf=/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf
    ArialBoldItalic.ttf=/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf
    HiraginoKakuGothicProNW3.ttf=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf)

function(velto_add_device_fonts dataFolder)
    file(MAKE_DIRECTORY ${dataFolder}/Fonts)
    foreach(entry IN LISTS VELTO_DEVICE_FONTS)
        string(REPLACE "=" ";" pair ${entry})
        list(GET pair 0 name)
        list(GET pair 1 source)
        if(NOT EXISTS ${source})
            message(FATAL_ERROR "The font file ${source} is missing: install the font packages of packages.txt")
        endif()
        file(COPY_FILE ${source} ${dataFolder}/Fonts/${name} ONLY_IF_DIFFERENT)
    endforeach()
endfunction()
