#pragma once

// Keys of the application facts. The numbers are the interface: other libraries pass them as plain integers.
enum KVXAppInfoType : int
{
    AppPath = 1,            // program folder
    AppDataPath = 2,        // writable data folder (logs, downloaded UI configuration)
    ImagesPath = 3,         // <1> + "Images/"
    UserProductPath = 4,    // the user's product folder
    UserInfoDbFile = 5,     // <1> + "UserInfo.db"
    ExePath = 6,            // the same text as key 1
    AppQmbPath = 7,         // <1> + "QMB/"
    UserQmbPath = 8,        // <4> + "QMB/"
    CommonProductPath = 9,  // the machine-wide product folder
    ClientPath = 10,        // <9> + "Client/"
    SafetyXmlFile = 11,     // <24> + "ProjectDataSafetyEx.xml"
    ProductImagesPath = 12, // <3> + product code + "/"
    LibraryProjectName = 13,
    LibraryProjectGuid = 14,
    ProductNumber = 21, // also names the single-instance lock
    FileVersion = 22,   // version of the running executable
    AppName = 23,       // also names the single-instance lock
    UserDataPath = 24,  // the same text as key 4
    KnowledgeBaseUrl = 25,
    ProjectGuid = 27,
    ConfigsPath = 28 // <1> + "Configs/" + product code + "/"
};

// The two product types; KVXConsts::parseProductType names them.
enum ZUFProductType : int
{
    ptKVX = 0,
    ptBXO = 1
};
