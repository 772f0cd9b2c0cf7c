#include "fvkAppInfo.h"

#include "Fle_System.h"

// The version is project(VERSION) of the top CMakeLists.txt, given by the build.
#ifndef OMBRELIS_VERSION
#error "OMBRELIS_VERSION comes from the build: compile this file through CMake"
#endif

namespace TVX {

fvkAppInfo::fvkAppInfo()
    : Description("Talvex Ombrelis reconstructs three-dimensional volumes from DICOM series "
                  "and volume files of computed tomography, magnetic resonance, ultrasound and "
                  "X-ray scanners, renders them together with their slices, extracts and "
                  "decimates iso-surfaces, measures points, distances and angles, and exports "
                  "volumes, slices, surface meshes and screenshots."),
      Author("<p>Developed by the Talvex imaging team.</p>"),
      ReleaseDate("<p>Release Date: 2018/09/30 04:15AM</p>"),
      RightsNotice("<p>Copyright (C) Talvex. All rights reserved.</p>"),
      Links("<p><a href=\"https://www.talvex.example/ombrelis\">Talvex Ombrelis web site</a> | "
            "<a href=\"https://videos.talvex.example/ombrelis\">Talvex Ombrelis videos</a></p>"),
      Contact("<p><i>Questions and reports of faults: support@talvex.example</i></p>"),
      Disclaimer("<p><b><i>Talvex Ombrelis is not meant for use as a diagnostic tool. Its "
                 "author is not liable for any damages arising from its use.</i></b></p>"),
      Company("Talvex"),
      Product("Talvex Ombrelis"),
      Version(OMBRELIS_VERSION) {}

void fvkAppInfo::SetTitleAndPaths() {
  Title = Product + " v" + Version + " (64 bit)";
  // Without a home folder the data folder hangs from the root folder. It is
  // not created here but by the first save of the markups.
  DataFolder = get_special_folder(CSIDL_PERSONAL) + "/" + "Talvex Ombrelis" + "/";
  MarkupsFile = DataFolder + "settings.xml";
}

} // namespace TVX
