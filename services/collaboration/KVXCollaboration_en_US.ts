<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>KVXLonginErrorMsg</name>
    <message><source>Please conncect to the Internet and try again.</source><translation>Please connect to the Internet and try again.</translation></message>
    <message><source>登录失败，服务正在启动中，请等待。</source><translation>Login failed: the service is starting. Please wait.</translation></message>
    <message><source>您的账号已登录，不可重复登录。</source><translation>Your account is logged in already and cannot log in twice.</translation></message>
    <message><source>您未注册Varnel云账号，请使用您的账户注册Varnel云后尝试重新登录。</source><translation>You have no Varnel cloud account. Register your account with Varnel cloud, then log in again.</translation></message>
    <message><source>您输入的密码错误，请重新输入。</source><translation>The password is wrong. Please enter it again.</translation></message>
    <message><source>您的Varnel云账号未激活，请激活后尝试重新登录。</source><translation>Your Varnel cloud account is not activated yet. Activate it, then log in again.</translation></message>
    <message><source>服务器端软件已停止服务，请启动后再次尝试。</source><translation>The server program has stopped. Start it and try again.</translation></message>
    <message><source>您的软件版本过低，请将软件升级后尝试重新登录。</source><translation>This program is too old. Upgrade it, then log in again.</translation></message>
    <message><source>您服务器端的软件版本过低，请升级后尝试重新登录。</source><translation>The server program is too old. Upgrade it, then log in again.</translation></message>
    <message><source>服务器中储存工程的磁盘空间已不足1G。请尽快联系管理员清理磁盘或重新设置存储路径。</source><translation>Less than 1 GB is left on the server disk that stores projects. Ask your administrator to free disk space or choose another storage folder.</translation></message>
    <message><source>储存（备份）工程的磁盘空间不足，软件无法使用</source><translation>There is not enough disk space to store (back up) projects; the program cannot be used.</translation></message>
    <message><source>服务器中储存备份工程的磁盘空间已不足1G。请尽快联系管理员清理磁盘或重新设置存储路径。</source><translation>Less than 1 GB is left on the server disk that stores project backups. Ask your administrator to free disk space or choose another storage folder.</translation></message>
    <message><source>登录失败，服务器中储存备份工程的磁盘空间不足。请联系管理员清理磁盘或重新设置存储路径。</source><translation>Login failed: the server disk that stores project backups is full. Ask your administrator to free disk space or choose another storage folder.</translation></message>
    <message><source>账号名不能为空。</source><translation>The account name must not be empty.</translation></message>
    <message><source>密码不能为空。</source><translation>The password must not be empty.</translation></message>
    <message><source>输入账号密码错误次数已超限制，请一小时后再尝试！</source><translation>Too many wrong account names or passwords. Please try again in one hour.</translation></message>
    <message><source>输入账号密码错误，您还可以尝试%1次，否则账号将被锁定一小时！</source><translation>Wrong account name or password. You have %1 tries left before the account is locked for one hour.</translation></message>
    <message><source>您输入的账号或密码错误，请重新输入。</source><translation>The account name or password is wrong. Please enter them again.</translation></message>
    <message><source>该帐户不存在，请重新输入。</source><translation>This account does not exist. Please enter it again.</translation></message>
    <message><source>The account is not in ZUDI Ziriv, contact the developer please.</source><translation>The account is not in ZUDI Ziriv. Please contact the developer.</translation></message>
    <message><source>The server refused the login.</source><translation>The server refused the login.</translation></message>
    <message><source>The server did not answer in time. Please try again later.</source><translation>The server did not answer in time. Please try again later.</translation></message>
</context>
</TS>
