# Included from res/CMakeLists.txt (custom commands must live with the target that
# packs their output). The documents the wizard carries, made into PDF at build time and reached as
# ":/pdf/<number>.pdf": the user manual (3183) and the quick installation guide in
# Simplified Chinese (3150), English (3151) and Traditional Chinese (3152).
add_executable(vqr-docgen ${CMAKE_CURRENT_SOURCE_DIR}/tools/docgen.cpp)
target_link_libraries(vqr-docgen PRIVATE Qt6::Gui)

set(VQR_DOCS
    3183 manual-en.html "VQR-7410 User Manual"
    3150 quickguide-cn.html "VQR-7410 Quick Installation Guide"
    3151 quickguide-en.html "VQR-7410 Quick Installation Guide"
    3152 quickguide-tw.html "VQR-7410 Quick Installation Guide")
set(VQR_DOC_OUT ${CMAKE_CURRENT_BINARY_DIR}/pdf)
set(VQR_DOC_PDFS)
while(VQR_DOCS)
    list(POP_FRONT VQR_DOCS id source title)
    set(pdf ${VQR_DOC_OUT}/${id}.pdf)
    add_custom_command(
        OUTPUT ${pdf}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${VQR_DOC_OUT}
        COMMAND vqr-docgen ${CMAKE_CURRENT_SOURCE_DIR}/docs/${source} ${pdf} ${VQR_ART_OUT} ${title}
        DEPENDS vqr-docgen ${CMAKE_CURRENT_SOURCE_DIR}/docs/${source} ${VQR_ART_PNGS}
        COMMENT "Writing document ${id}"
        VERBATIM)
    list(APPEND VQR_DOC_PDFS ${pdf})
endwhile()
