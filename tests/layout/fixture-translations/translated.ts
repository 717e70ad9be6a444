<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>Fixture</name>
    <message>
        <source>新标题</source>
        <translation>New caption</translation>
    </message>
</context>
<context>
    <name>FixtureWindow</name>
    <message>
        <source>新窗口</source>
        <translation>New window</translation>
    </message>
</context>
</TS>
