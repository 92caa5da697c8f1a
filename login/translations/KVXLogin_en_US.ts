<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>KVXLaunchFrame</name>
    <message>
        <source>最小化</source>
        <translation>Minimise</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>代理设置</source>
        <translation>Proxy settings</translation>
    </message>
</context>
<context>
    <name>KVXLoginFrame</name>
    <message>
        <source>账户</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>IP地址</source>
        <translation>IP address</translation>
    </message>
    <message>
        <source>注册</source>
        <translation>Sign up</translation>
    </message>
</context>
<context>
    <name>KVXNetworkProxyFrame</name>
    <message>
        <source>代理设置</source>
        <translation>Proxy settings</translation>
    </message>
    <message>
        <source>不使用代理</source>
        <translation>No proxy</translation>
    </message>
    <message>
        <source>HTTP代理</source>
        <translation>HTTP proxy</translation>
    </message>
    <message>
        <source>SOCKS5代理</source>
        <translation>SOCKS5 proxy</translation>
    </message>
    <message>
        <source>测试</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>端口</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>代理类型</source>
        <translation>Proxy type</translation>
    </message>
    <message>
        <source>IP地址</source>
        <translation>IP address</translation>
    </message>
    <message>
        <source>账号</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>端口最大值为%1，请输入一个有效值。</source>
        <translation>The largest port number is %1. Please enter a valid one.</translation>
    </message>
    <message>
        <source>正在检测代理设置，请稍等。</source>
        <translation>Testing the proxy settings, please wait.</translation>
    </message>
    <message>
        <source>代理服务器测试成功。</source>
        <translation>The proxy server answered.</translation>
    </message>
    <message>
        <source>代理服务器无响应，请检查代理设置。</source>
        <translation>The proxy server does not answer. Please check the proxy settings.</translation>
    </message>
    <message>
        <source>代理设置保存失败，请检查配置文件是否可写。</source>
        <translation>The proxy settings could not be saved. Please check that the settings file can be written.</translation>
    </message>
</context>
<context>
    <name>KVXRegisterDoneForm</name>
    <message>
        <source>恭喜！'</source>
        <translation>Congratulations!</translation>
    </message>
    <message>
        <source>'您的账号已创建成功。</source>
        <translation>Your account has been created.</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>这里</source>
        <translation>here</translation>
    </message>
    <message>
        <source>我们已发送了一份激活邮件到您的注册邮箱，请点击%1激活账号并完善注册信息。</source>
        <translation>We have sent an activation e-mail to the address you signed up with. Click %1 to activate your account and complete your details.</translation>
    </message>
</context>
<context>
    <name>KVXRegisterForm</name>
    <message>
        <source>邮箱</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>密码（6-16个字符）</source>
        <translation>Password (6-16 characters)</translation>
    </message>
    <message>
        <source>确认密码</source>
        <translation>Confirm password</translation>
    </message>
    <message>
        <source>输入验证码</source>
        <translation>Enter the verification code</translation>
    </message>
    <message>
        <source>注册</source>
        <translation>Sign up</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>邮箱不能为空</source>
        <translation>The e-mail address must not be empty</translation>
    </message>
    <message>
        <source>邮箱格式错误</source>
        <translation>The e-mail address is not valid</translation>
    </message>
    <message>
        <source>密码不能为空</source>
        <translation>The password must not be empty</translation>
    </message>
    <message>
        <source>确认密码与密码不一致</source>
        <translation>The confirmation does not match the password</translation>
    </message>
    <message>
        <source>使用6-16字符,除了字母,至少包含一个数字或符号(! @ # $ % * _ - + =)</source>
        <translation>Use 6-16 characters: besides letters, at least one digit or symbol (! @ # $ % * _ - + =)</translation>
    </message>
    <message>
        <source>注册服务器出错（HTTP %1），请稍后再试。</source>
        <translation>The sign-up server failed (HTTP %1). Please try again later.</translation>
    </message>
    <message>
        <source>注册服务器的回复无法识别，请稍后再试。</source>
        <translation>The sign-up server's answer was not understood. Please try again later.</translation>
    </message>
</context>
<context>
    <name>KVXSearchServerForm</name>
    <message>
        <source>搜索服务器</source>
        <translation>Search for servers</translation>
    </message>
    <message>
        <source>自动搜索服务器：</source>
        <translation>Search for servers automatically:</translation>
    </message>
    <message>
        <source>重新搜索</source>
        <translation>Search again</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>服务器</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>IP地址</source>
        <translation>IP address</translation>
    </message>
    <message>
        <source>端口</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>如果没有找到合适的服务器，请在下面的文本框中输入</source>
        <translation>If no suitable server was found, enter one below</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>没有找到服务器，请在下面文本框中输入您想连接服务器的IP地址和端口</source>
        <translation>No server was found. Enter the IP address and port of the server to connect to below</translation>
    </message>
    <message>
        <source>您输入的IP不完整，已经将空白的位设置为0，请确认IP输入的正确性。</source>
        <translation>The IP address you entered is incomplete; its empty parts were set to 0. Please check that it is right.</translation>
    </message>
    <message>
        <source>端口不能为空。</source>
        <translation>The port must not be empty.</translation>
    </message>
    <message>
        <source>计算机端口的最大值为：65535，请输入合法的端口值。</source>
        <translation>The largest port number is 65535. Please enter a valid port.</translation>
    </message>
</context>
</TS>
