# What makes the builds faster without changing what they build.

# ccache when it is installed (VQR_CCACHE=OFF leaves it out). The precompiled headers below
# are used through -include, which ccache caches only when it may ignore the headers'
# time stamps and the macros defined at their making.
option(VQR_CCACHE "Compile through ccache when it is installed" ON)
if(VQR_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    find_program(VQR_CCACHE_PROGRAM ccache)
    if(VQR_CCACHE_PROGRAM)
        set(CMAKE_CXX_COMPILER_LAUNCHER
            ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${VQR_CCACHE_PROGRAM})
    endif()
endif()

# Precompiled Qt headers for the libraries of widgets, where most translation units spend
# most of their time in the same Qt headers: a page of vqr_pages took 2.3 to 3.0 s to
# compile without and 1.2 to 1.3 s with them. The tests are left without: each is one
# large file of its own, and a test build with precompiled Qt Test and widget headers
# took as long as one without (235 s against 221 s for the 45 test files). VQR_PCH=OFF
# builds without them (to check that every file includes what it uses).
option(VQR_PCH "Precompile the Qt headers of the widget libraries" ON)
function(vqr_precompile_widget_headers)
    if(NOT VQR_PCH)
        return()
    endif()
    foreach(target ${ARGN})
        target_precompile_headers(${target} PRIVATE
            <QApplication> <QImage> <QKeyEvent> <QMouseEvent> <QPainter> <QPointer> <QString>
            <QStringList> <QTimer> <QWidget> <algorithm> <functional> <memory> <vector>)
    endforeach()
endfunction()
