# Precompiled headers: the Qt and standard headers most files include, parsed once per
# target instead of once per file (they are most of what a file costs to compile).
# The test suites add GoogleTest's header. VELK_PCH=OFF builds without them, which shows
# a file that forgot one of these includes.
option(VELK_PCH "Precompile the common Qt and standard headers" ON)

set(VELK_PCH_HEADERS
  <QByteArray> <QHash> <QImage> <QIODevice> <QList> <QPainter> <QPainterPath> <QString>
  <QStringList> <QStringView> <QTransform>
  <algorithm> <array> <cmath> <cstdint> <functional> <limits> <memory> <optional>
  <string_view> <utility> <vector>)

function(velk_precompile_headers target)
  if(VELK_PCH)
    target_precompile_headers(${target} PRIVATE ${VELK_PCH_HEADERS} ${ARGN})
  endif()
endfunction()
